#include "win32/form_window.h"

#include <utility>

#include "toolkit/pixels.h"
#include "win32/form_painter.h"
#include "win32/monitor_dpi.h"
#include "win32/wide_text.h"
#include "win32/win32_platform.h"

namespace zumetra::win32 {
namespace {

constexpr wchar_t kFormClass[] = L"ZumetraForm";
constexpr UINT kSyncMessage = WM_APP + 1;

DWORD StyleOf(tk::WindowKind kind) {
    if (!kind.framed) {
        return WS_POPUP | WS_CLIPCHILDREN;
    }
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN;
    if (kind.closeButton) {
        style |= WS_SYSMENU;
    }
    if (kind.minimizeButton) {
        style |= WS_MINIMIZEBOX;
    }
    if (kind.maximizeButton) {
        style |= WS_MAXIMIZEBOX;
    }
    return style;
}

std::int16_t ButtonsOf(WPARAM keys) {
    return tk::ButtonCode((keys & MK_LBUTTON) != 0, (keys & MK_RBUTTON) != 0,
                          (keys & MK_MBUTTON) != 0);
}

std::int16_t ShiftOf(WPARAM keys) {
    return tk::ShiftCode((keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0,
                         GetKeyState(VK_MENU) < 0);
}

// The buttons held now, after whatever a handler ran (a menu takes the release itself).
std::int16_t HeldButtons() {
    return tk::ButtonCode(GetKeyState(VK_LBUTTON) < 0, GetKeyState(VK_RBUTTON) < 0,
                          GetKeyState(VK_MBUTTON) < 0);
}

POINT MessagePoint() {
    DWORD position = GetMessagePos();
    return {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
}

}  // namespace

void FormWindow::RegisterClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &FormWindow::Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kFormClass;
    RegisterClassExW(&windowClass);
}

FormWindow::FormWindow(Win32Platform& platform, tk::Form& form) : platform_(platform), form_(form) {
    DWORD style = StyleOf(form.WindowKind());
    tk::PixelRect place = form.WindowPixels();
    int x = place.left, y = place.top, width = place.width, height = place.height;
    if (IsDialog()) {
        // The design gives the client area; the window system picks the place.
        RECT frame = FrameAround(model::DpiAt(form.TwipsPerPixel()));
        width = frame.right - frame.left;
        height = frame.bottom - frame.top;
        x = CW_USEDEFAULT;
        y = 0;
    }
    // A form kept out of the taskbar is owned by a hidden window: its extended style is the
    // program's to set, so no extended-style bit can be relied on for that.
    HWND owner = form.WindowKind().inTaskbar ? nullptr : platform.HiddenOwner();
    window_ = CreateWindowExW(0, kFormClass, Wide(form.Caption).c_str(), style, x, y, width, height,
                              owner, nullptr, GetModuleHandleW(nullptr), this);
    SetIcons(WindowDpi(window_));
    controls_ = std::make_unique<NativeControls>(window_, form, platform.Fonts());
    if (IsDialog()) {
        TakeDpi(WindowDpi(window_), nullptr);
    }
}

// At the sizes Windows shows a window's icons at that DPI: the task switcher's and the title
// bar's.
void FormWindow::SetIcons(int dpi) {
    if (form_.Icon == nullptr) {
        return;
    }
    for (auto [which, size] : {std::pair{ICON_BIG, 32}, std::pair{ICON_SMALL, 16}}) {
        int scaled = MulDiv(size, dpi, model::kDefaultDpi);
        HICON icon = platform_.Icons().Get(*form_.Icon, scaled, scaled);
        SendMessageW(window_, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    }
}

RECT FormWindow::FrameAround(int dpi) const {
    tk::Pixels pixels(model::TwipsPerPixelAt(dpi));
    RECT frame{0, 0, pixels.FromTwips(form_.Width()), pixels.FromTwips(form_.Height())};
    AdjustFrame(frame, StyleOf(form_.WindowKind()), dpi);
    return frame;
}

// A framed window is scaled as Windows counts it: for the monitor that holds most of it. It
// takes the rectangle Windows suggests, or keeps its corner and wraps its client area anew.
void FormWindow::TakeDpi(int dpi, const RECT* suggested) {
    if (dpi == model::DpiAt(form_.TwipsPerPixel()) && suggested == nullptr) {
        return;
    }
    form_.SetTwipsPerPixel(model::TwipsPerPixelAt(dpi));
    SetIcons(dpi);
    if (suggested != nullptr) {
        SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        RECT frame = FrameAround(dpi);
        SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Sync();
}

FormWindow::~FormWindow() {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

void FormWindow::KeyedOut(bool keyed) {
    keyedOut_ = keyed;
    InvalidateRect(window_, nullptr, FALSE);
    // What the window covers changes with the key.
    ContentChanged();
}

void FormWindow::ContentChanged() {
    if (!syncPosted_) {
        syncPosted_ = PostMessageW(window_, kSyncMessage, 0, 0) != FALSE;
    }
}

void FormWindow::Sync() {
    syncPosted_ = false;
    InvalidateChanges();
    std::wstring caption = Wide(form_.Caption);
    wchar_t now[256] = {};
    GetWindowTextW(window_, now, 256);
    if (caption != now) {
        SetWindowTextW(window_, caption.c_str());
    }
    controls_->Sync();
}

void FormWindow::Place() {
    tk::PixelRect place = form_.WindowPixels();
    tk::PixelRect covered = Covered();
    RECT before;
    GetClientRect(window_, &before);
    SetWindowPos(window_, nullptr, place.left + covered.left, place.top + covered.top,
                 covered.width, covered.height, SWP_NOZORDER | SWP_NOACTIVATE);
    // A move repaints nothing; a new size changes the background's extent.
    RECT after;
    GetClientRect(window_, &after);
    if (after.right != before.right || after.bottom != before.bottom) {
        InvalidateChanges();
    }
}

void FormWindow::SetVisible(bool visible) {
    if (!visible) {
        ShowWindow(window_, SW_HIDE);
        return;
    }
    Sync();
    ShowWindow(window_, SW_SHOW);
    if (IsDialog()) {
        SetForegroundWindow(window_);
    }
}

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<FormWindow*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case kSyncMessage:
            Sync();
            return 0;
        case WM_LBUTTONDOWN:
            Press(tk::vbLeftButton, wParam);
            return 0;
        case WM_RBUTTONDOWN:
            Press(tk::vbRightButton, wParam);
            return 0;
        case WM_MBUTTONDOWN:
            Press(tk::vbMiddleButton, wParam);
            return 0;
        case WM_MOUSEMOVE:
            Motion(wParam);
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            Release(wParam);
            return 0;
        case WM_KEYDOWN:
            KeyDown(wParam);
            return 0;
        // F10 would start the keyboard menu mode of a window that has no menu, and Alt with
        // a key is still the window system's (Alt+F4 closes).
        case WM_SYSKEYDOWN:
            KeyDown(wParam);
            if (wParam == VK_F10) {
                return 0;
            }
            break;
        case WM_SYSKEYUP:
            if (wParam == VK_F10) {
                return 0;
            }
            break;
        case WM_CAPTURECHANGED:
            // Whoever took the mouse (a menu, another program, a cancelled mode) gets the
            // release, so the press that began here ends now.
            form_.RaiseMouseUp(0);
            return 0;
        case WM_HSCROLL:
            controls_->Scrolled(reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_COMMAND:
            controls_->Command(LOWORD(wParam));
            return 0;
        case DM_GETDEFID:
            if (int id = controls_->DefaultId(); id != 0) {
                return MAKELRESULT(id, DC_HASDEFID);
            }
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && IsDialog()) {
                if (HWND button = controls_->FocusButton()) {
                    SetFocus(button);
                    return 0;
                }
            }
            break;
        case WM_CLOSE:
            // The form decides; if it agrees, unloading it destroys this window.
            form_.RaiseQueryUnload(tk::vbFormControlMenu);
            return 0;
        case WM_ENDSESSION:
            if (wParam != FALSE) {
                form_.RaiseQueryUnload(tk::vbAppWindows);
            }
            return 0;
        case WM_DPICHANGED:
            // The ruler window covers a whole monitor and mostly lies over others: it takes
            // the scale of the monitor its origin is on, which its form decides, and keeps its
            // place. A framed window follows Windows.
            if (IsDialog()) {
                TakeDpi(static_cast<int>(tk::UsableDpi(HIWORD(wParam))),
                        reinterpret_cast<const RECT*>(lParam));
            } else {
                platform_.MonitorsMayHaveChanged();
            }
            return 0;
        case WM_WINDOWPOSCHANGED:
            // Raised, also by its activation when a control of it is pressed.
            if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER) == 0) {
                platform_.Restacked(*this);
            }
            break;
        case WM_GETDPISCALEDSIZE:
            // The frame around the client area the design gives at that DPI: Windows would
            // scale the whole window rectangle, frame and all, a few pixels off.
            if (IsDialog()) {
                RECT frame = FrameAround(static_cast<int>(wParam));
                *reinterpret_cast<SIZE*>(lParam) = {frame.right - frame.left,
                                                    frame.bottom - frame.top};
                return TRUE;
            }
            break;
        case WM_DISPLAYCHANGE:
        case WM_SETTINGCHANGE:
            platform_.MonitorsMayHaveChanged();
            break;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// A new box moves the window and what it shows in it: all is painted anew.
void FormWindow::InvalidateChanges() {
    tk::PaintList now = tk::PaintListOf(form_, tk::PaintScope::AllButNative);
    tk::PixelRect covered = CoveredBy(now);
    if (listed_ && covered == covered_) {
        for (const tk::PixelRect& r : tk::ChangedRects(*listed_, now)) {
            RECT rect{r.left - covered.left, r.top - covered.top, r.left - covered.left + r.width,
                      r.top - covered.top + r.height};
            InvalidateRect(window_, &rect, FALSE);
        }
        listed_ = std::move(now);
        return;
    }
    listed_ = std::move(now);
    if (covered != covered_) {
        covered_ = covered;
        controls_->MoveOrigin({covered.left, covered.top});
        // A dialog's frame is wrapped around its whole client area, which never changes here.
        if (!IsDialog()) {
            Place();
        }
    }
    InvalidateRect(window_, nullptr, FALSE);
}

tk::PixelRect FormWindow::Covered() const {
    if (IsKeyed()) {
        return covered_;
    }
    tk::PixelRect place = form_.WindowPixels();
    return {0, 0, place.width, place.height};
}

tk::PixelRect FormWindow::CoveredBy(const tk::PaintList& list) const {
    tk::PixelRect place = form_.WindowPixels();
    tk::PixelRect whole{0, 0, place.width, place.height};
    if (!IsKeyed()) {
        return whole;
    }
    return tk::CoveredBox(
        tk::Union(tk::UnkeyedBounds(list, *form_.ColorKey()), controls_->Bounds()), whole);
}

POINT FormWindow::ClientOrigin() const {
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    tk::PixelRect covered = Covered();
    return {origin.x - covered.left, origin.y - covered.top};
}

// Double-buffered, so that a relayout of many controls shows as one change. Only the
// invalidated region is painted, and the screen takes only that region of the copy.
void FormWindow::Paint() {
    HRGN dirty = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(window_, dirty, FALSE);
    PAINTSTRUCT paint;
    HDC screen = BeginPaint(window_, &paint);
    RECT client;
    GetClientRect(window_, &client);
    HDC buffer = buffer_.Prepare(screen, client.right, client.bottom);
    FormPainter painter(buffer, {platform_.Fonts(), platform_.Icons(), platform_.Brushes(),
                                 !keyedOut_, model::DpiAt(form_.TwipsPerPixel())});
    // The form's pixels as the window's.
    tk::PaintList list = tk::PaintListOf(form_, tk::PaintScope::AllButNative);
    tk::PixelRect covered = Covered();
    for (tk::PaintItem& item : list) {
        item.rect.left -= covered.left;
        item.rect.top -= covered.top;
    }
    painter.Paint(list, dirty);
    const RECT& bounds = paint.rcPaint;
    BitBlt(screen, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
           buffer, bounds.left, bounds.top, SRCCOPY);
    EndPaint(window_, &paint);
    DeleteObject(dirty);
}

tk::TwipsPoint FormWindow::ClientTwips(POINT screen) const {
    POINT origin = ClientOrigin();
    return form_.PointerTwips({screen.x, screen.y}, {origin.x, origin.y});
}

void FormWindow::Press(std::int16_t button, WPARAM keys) {
    SetCapture(window_);
    tk::TwipsPoint at = ClientTwips(MessagePoint());
    form_.RaiseMouseDown(button, ShiftOf(keys), at.x, at.y);
    if (HeldButtons() == 0) {
        form_.RaiseMouseUp(0);
        ReleaseCapture();
    }
}

void FormWindow::Motion(WPARAM keys) {
    tk::TwipsPoint at = ClientTwips(MessagePoint());
    form_.RaiseMouseMove(ButtonsOf(keys), ShiftOf(keys), at.x, at.y);
}

// Windows' virtual keys are the key codes themselves.
void FormWindow::KeyDown(WPARAM key) {
    form_.RaiseKeyDown(static_cast<std::int16_t>(key),
                       tk::ShiftCode(GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                                     GetKeyState(VK_MENU) < 0));
}

void FormWindow::Release(WPARAM keys) {
    std::int16_t held = ButtonsOf(keys);
    form_.RaiseMouseUp(held);
    if (held == 0) {
        ReleaseCapture();
    }
}

}  // namespace zumetra::win32
