/*
 * Shows the toolkit's forms as native windows. Realise files each FormWindow in windows_ under its
 * form's address, later calls look it up there, and Destroy takes it out. Run feeds the windows
 * their messages until WM_QUIT, offering a dialog's to IsDialogMessageW first. At most one form is
 * kept on top, in keptOnTop_: showing a dialog, or a restack of that form, raises the visible
 * dialogs above it again, and the colour dialog and message box are owned by it while it is
 * visible.
 */
#include "win32/win32_platform.h"

#include <string>

#include "win32/monitor_dpi.h"
#include "win32/popup_menu.h"
#include "win32/system_library.h"
#include "win32/wide_text.h"

namespace zumetra::win32 {
namespace {

constexpr wchar_t kOwnerClass[] = L"ZumetraOwner";

HWND CreateHiddenOwner(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kOwnerClass;
    RegisterClassExW(&windowClass);
    return CreateWindowExW(0, kOwnerClass, L"Zumetra", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                           instance, nullptr);
}

// The colour dialog's library is loaded when the dialog is first asked for: with the libraries
// it pulls in (the shell, printing) it would cost every start tens of milliseconds under Wine.
using ChooseColorEntry = BOOL(WINAPI*)(CHOOSECOLORW*);

ChooseColorEntry ChooseColorFunction() {
    // Looked up once: a null result is kept too, so a failed load is not tried again.
    static const auto entry = SystemFunction<ChooseColorEntry>(L"comdlg32.dll", "ChooseColorW");
    return entry;
}

}  // namespace

// hiddenOwner_ is declared before monitors_, so the window exists when EnumerateMonitors is given
// it.
Win32Platform::Win32Platform(HINSTANCE instance)
    : hiddenOwner_(CreateHiddenOwner(instance)), monitors_(EnumerateMonitors(hiddenOwner_)) {
    FormWindow::RegisterClass(instance);
    std::fill(std::begin(customColors_), std::end(customColors_), RGB(255, 255, 255));
}

Win32Platform::~Win32Platform() {
    // The forms' windows go first: Windows destroys owned windows along with their owner, which
    // would pull them out from under their FormWindow.
    windows_.clear();
    DestroyWindow(hiddenOwner_);
}

int Win32Platform::Run() {
    MSG message{};
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A key message names the control with the focus, so the form's window is found as its
        // root; a message posted to the thread has no window.
        HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        FormWindow* window = root != nullptr ? WindowOf(root) : nullptr;
        // When IsDialogMessageW returns true it has dealt with the message, so dispatching it
        // again would deliver it twice.
        if (window != nullptr && window->IsDialog() && IsDialogMessageW(root, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

FormWindow* Win32Platform::WindowOf(const tk::Form& form) {
    auto found = windows_.find(&form);
    return found == windows_.end() ? nullptr : found->second.get();
}

FormWindow* Win32Platform::WindowOf(HWND handle) {
    for (auto& [form, window] : windows_) {
        if (window->Handle() == handle) {
            return window.get();
        }
    }
    return nullptr;
}

void Win32Platform::MonitorsMayHaveChanged() {
    // The hidden owner's DPI may not have followed a change yet.
    model::Monitors now = EnumerateMonitors(nullptr);
    if (now == monitors_) {
        return;
    }
    // Stored before anyone is told, so a form asking Monitors() from its handler gets the new
    // list.
    monitors_ = std::move(now);
    // Copied out so that the handlers run outside the loop over windows_, which Realise and
    // Destroy change.
    std::vector<tk::Form*> forms;
    for (auto& [form, window] : windows_) {
        forms.push_back(&window->Form());
    }
    for (tk::Form* form : forms) {
        form->RaiseMonitorsChanged();
    }
}

tk::Color Win32Platform::SystemColorValue(int index) {
    return static_cast<tk::Color>(GetSysColor(index));
}

tk::PixelSize Win32Platform::MeasureText(const tk::Font& font, const std::string& text,
                                         float twipsPerPixel) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, fonts_.Get(font, false, model::DpiAt(twipsPerPixel)));
    std::wstring wide = Wide(text);
    RECT rect{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and grows rect from its zero corner; DT_NOPREFIX has "&" measured
    // as a character, not taken as an underline mark.
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect, DT_CALCRECT | DT_NOPREFIX);
    // The font comes from the cache in fonts_, so it is selected out before the DC goes.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

tk::WindowHandle Win32Platform::Realise(tk::Form& form) {
    auto window = std::make_unique<FormWindow>(*this, form);
    // Read before the move below, which leaves window null.
    HWND handle = window->Handle();
    windows_[&form] = std::move(window);
    return reinterpret_cast<tk::WindowHandle>(handle);
}

void Win32Platform::Destroy(tk::Form& form) {
    // keptOnTop_ does not own its form, so it must not outlast the form's window.
    if (keptOnTop_ == &form) {
        keptOnTop_ = nullptr;
    }
    windows_.erase(&form);
}

void Win32Platform::SetVisible(tk::Form& form, bool visible) {
    FormWindow* window = WindowOf(form);
    if (window == nullptr) {
        return;
    }
    // Shown first, as RaiseFramedAbove passes over windows that are not visible.
    window->SetVisible(visible);
    FormWindow* onTop = keptOnTop_ != nullptr ? WindowOf(*keptOnTop_) : nullptr;
    if (visible && window->IsDialog() && onTop != nullptr) {
        RaiseFramedAbove(*onTop);
    }
}

HWND Win32Platform::DialogOwner(tk::Form* asked) {
    FormWindow* onTop = keptOnTop_ != nullptr ? WindowOf(*keptOnTop_) : nullptr;
    if (onTop != nullptr && IsWindowVisible(onTop->Handle())) {
        return onTop->Handle();
    }
    return asked != nullptr ? reinterpret_cast<HWND>(asked->hWnd()) : nullptr;
}

void Win32Platform::Restacked(const FormWindow& window) {
    // Raising the dialogs cannot loop back through here: a call for any window but the kept one
    // does nothing.
    if (keptOnTop_ != nullptr && WindowOf(*keptOnTop_) == &window) {
        RaiseFramedAbove(window);
    }
}

// Top-most too, or the window kept on top would cover them whenever it is raised.
void Win32Platform::RaiseFramedAbove(const FormWindow& keptOnTop) {
    for (auto& [form, window] : windows_) {
        if (window.get() != &keptOnTop && window->IsDialog() && IsWindowVisible(window->Handle())) {
            ::SetWindowPos(window->Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

void Win32Platform::Moved(tk::Form& form) {
    if (FormWindow* window = WindowOf(form)) {
        window->Place();
    }
}

void Win32Platform::Invalidated(tk::Form& form) {
    if (FormWindow* window = WindowOf(form)) {
        window->ContentChanged();
    }
}

void Win32Platform::PopupMenu(tk::Form& owner, tk::MenuItem& menu,
                              std::optional<tk::TwipsPoint> at) {
    HWND window = reinterpret_cast<HWND>(owner.hWnd());
    POINT pointer{};
    GetCursorPos(&pointer);
    POINT corner = WindowOf(owner)->ClientOrigin();
    tk::PixelPoint place = owner.MenuPlace(at, {corner.x, corner.y}, {pointer.x, pointer.y});
    ShowPopupMenu(window, menu, {place.x, place.y});
}

std::optional<tk::Color> Win32Platform::ShowColorDialog(tk::Form& owner, tk::Color initial) {
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = DialogOwner(&owner);
    dialog.rgbResult = static_cast<COLORREF>(Resolve(initial));
    dialog.lpCustColors = customColors_;
    dialog.Flags = CC_RGBINIT | CC_ANYCOLOR;
    ChooseColorEntry chooseColor = ChooseColorFunction();
    // Cancelling and a missing library both come out as no colour.
    if (chooseColor == nullptr || !chooseColor(&dialog)) {
        return std::nullopt;
    }
    return static_cast<tk::Color>(dialog.rgbResult & 0xFFFFFF);
}

void Win32Platform::ShowMessage(const std::string& caption, const std::string& text) {
    MessageBoxW(DialogOwner(nullptr), Wide(text).c_str(), Wide(caption).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
}

// A layered window with a colour key: the form's extended style is the program's alone, so
// it becomes exactly the layered flag, or nothing when the key goes.
void Win32Platform::SetColorKey(tk::Form& form, std::optional<tk::Color> key) {
    FormWindow* window = WindowOf(form);
    if (window == nullptr) {
        return;
    }
    ::SetWindowLongW(window->Handle(), GWL_EXSTYLE, key ? WS_EX_LAYERED : 0);
    // The key can be set only once the window has the layered style.
    if (key) {
        ::SetLayeredWindowAttributes(window->Handle(), static_cast<COLORREF>(*key), 0,
                                     LWA_COLORKEY);
    }
    window->KeyedOut(key.has_value());
}

void Win32Platform::KeepOnTop(tk::Form& form) {
    if (FormWindow* window = WindowOf(form)) {
        // Set before the move, so that a Restacked raised by it already finds this form.
        keptOnTop_ = &form;
        ::SetWindowPos(window->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        RaiseFramedAbove(*window);
    }
}

void Win32Platform::TakeFocus(tk::Form& form) {
    if (FormWindow* window = WindowOf(form)) {
        SetForegroundWindow(window->Handle());
        SetFocus(window->Handle());
    }
}

void Win32Platform::EndProgram(int exitStatus) {
    // Ends the process at once: Run does not return and no destructor up the stack runs.
    ExitProcess(static_cast<UINT>(exitStatus));
}

}  // namespace zumetra::win32
