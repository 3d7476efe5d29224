/*
 * Creates, updates and listens to the child windows behind a form's scroll bars and buttons.
 * Creator, run once by the constructor, fills the maps from control to window, from window to bar
 * and from id to button; Syncer then copies the controls' state to the windows. Input goes the
 * other way: Scrolled finds the bar by its window and sets its value, Command finds the button by
 * its id and presses it. The controls hold the state that counts, so a change to one shows
 * natively only after a Sync.
 */
#include "win32/native_controls.h"

#include "model/monitor_geometry.h"
#include "toolkit/pixels.h"
#include "toolkit/scroll_mapping.h"
#include "win32/wide_text.h"

namespace zumetra::win32 {
namespace {

// Above IDOK (1) and IDCANCEL (2), which Command treats apart, and above 0, which DefaultId
// returns for none.
constexpr int kFirstControlId = 100;

using tk::ScrollMapping;
using tk::ScrollRequest;

ScrollRequest RequestOf(int code) {
    switch (code) {
        case SB_LINELEFT:
            return ScrollRequest::LineLeft;
        case SB_LINERIGHT:
            return ScrollRequest::LineRight;
        case SB_PAGELEFT:
            return ScrollRequest::PageLeft;
        case SB_PAGERIGHT:
            return ScrollRequest::PageRight;
        case SB_THUMBPOSITION:
            return ScrollRequest::ThumbPosition;
        case SB_THUMBTRACK:
            return ScrollRequest::ThumbTrack;
        case SB_LEFT:
            return ScrollRequest::Left;
        case SB_RIGHT:
            return ScrollRequest::Right;
        default:
            return ScrollRequest::EndScroll;
    }
}

// Works in the parent's client pixels: a control at 50 on the form, with the origin at 20, goes to
// 30. The window is moved only when its place or size differs, which spares a repaint at each
// sync.
void Place(HWND window, tk::PixelRect rect, tk::PixelPoint origin, bool visible) {
    rect.left -= origin.x;
    rect.top -= origin.y;
    RECT now{};
    GetWindowRect(window, &now);
    // Two points, so both corners of the rectangle are converted.
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&now), 2);
    if (now.left != rect.left || now.top != rect.top || now.right - now.left != rect.width ||
        now.bottom - now.top != rect.height) {
        MoveWindow(window, rect.left, rect.top, rect.width, rect.height, TRUE);
    }
    if ((IsWindowVisible(window) != FALSE) != visible) {
        ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
    }
}

}  // namespace

class NativeControls::Creator : public tk::ControlVisitor {
  public:
    explicit Creator(NativeControls& owner) : owner_(owner) {}

    void Visit(tk::HScrollBar& bar) override {
        HWND window = Child(L"SCROLLBAR", SBS_HORZ, bar);
        owner_.bars_[window] = &bar;
    }
    void Visit(tk::CommandButton& button) override {
        DWORD style = WS_TABSTOP | (button.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        // Read before Child advances it. Scroll bars use up ids too: a bar made first takes 100,
        // and a button after it gets 101.
        int id = nextId_;
        Child(L"BUTTON", style, button);
        owner_.buttons_[id] = &button;
    }

  private:
    HWND Child(const wchar_t* windowClass, DWORD style, tk::Control& control) {
        HWND window =
            CreateWindowExW(0, windowClass, L"", WS_CHILD | style, 0, 0, 0, 0, owner_.parent_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId_++)),
                            GetModuleHandleW(nullptr), nullptr);
        owner_.windows_[&control] = window;
        return window;
    }

    NativeControls& owner_;
    int nextId_ = kFirstControlId;
};

class NativeControls::Syncer : public tk::ControlVisitor {
  public:
    Syncer(const NativeControls& owner, const tk::Pixels& pixels)
        : owner_(owner), pixels_(pixels) {}

    void Visit(tk::HScrollBar& bar) override {
        HWND window = owner_.windows_.at(&bar);
        ScrollMapping mapping = ScrollMapping::Of(bar);
        SCROLLINFO now{};
        now.cbSize = sizeof now;
        now.fMask = SIF_ALL;
        GetScrollInfo(window, SB_CTL, &now);
        int position = mapping.PositionOf(bar.Value);
        // A page of 0 lets the thumb reach the whole range from 0 to Span().
        if (now.nMin != 0 || now.nMax != mapping.Span() || now.nPage != 0 || now.nPos != position) {
            SCROLLINFO info{
                sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, mapping.Span(), 0, position, 0};
            SetScrollInfo(window, SB_CTL, &info, TRUE);
        }
        Place(window, pixels_.Of(bar), owner_.origin_, bar.Visible);
    }
    void Visit(tk::CommandButton& button) override {
        HWND window = owner_.windows_.at(&button);
        std::wstring caption = Wide(button.Caption);
        wchar_t now[256] = {};
        GetWindowTextW(window, now, 256);
        if (caption != now) {
            SetWindowTextW(window, caption.c_str());
        }
        Place(window, pixels_.Of(button), owner_.origin_, button.Visible);
    }

  private:
    const NativeControls& owner_;
    const tk::Pixels& pixels_;
};

NativeControls::NativeControls(HWND parent, tk::Form& form, FontCache& fonts)
    : parent_(parent), form_(form), fonts_(fonts) {
    Creator creator(*this);
    for (tk::Control* control : form.Controls()) {
        control->Accept(creator);
    }
}

void NativeControls::Sync() {
    HFONT font = fonts_.Get({}, true, model::DpiAt(form_.TwipsPerPixel()));
    // The cache returns the same handle for the same DPI, so the buttons get the message at the
    // first sync and after a DPI change, not each time.
    if (font != font_) {
        font_ = font;
        for (auto& [id, button] : buttons_) {
            SendMessageW(windows_.at(button), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
    }
    tk::Pixels pixels(form_.TwipsPerPixel());
    Syncer syncer(*this, pixels);
    for (tk::Control* control : form_.Controls()) {
        // Syncer looks windows up with at(), which throws for a control that has none.
        if (windows_.count(control) != 0) {
            control->Accept(syncer);
        }
    }
}

void NativeControls::MoveOrigin(tk::PixelPoint origin) {
    if (origin.x != origin_.x || origin.y != origin_.y) {
        origin_ = origin;
        // Each child's place is reckoned from origin_, so all must be placed anew.
        Sync();
    }
}

tk::PixelRect NativeControls::Bounds() const {
    tk::Pixels pixels(form_.TwipsPerPixel());
    tk::PixelRect bounds;
    for (const auto& [control, window] : windows_) {
        const auto* box = dynamic_cast<const tk::BoxControl*>(control);
        if (box != nullptr && box->Visible) {
            // The origin is not subtracted here, so the box stays the same when the parent window
            // comes to cover another part of the form.
            bounds = tk::Union(bounds, pixels.Of(*box));
        }
    }
    return bounds;
}

// The value changes once per arrow or trough click and when the thumb is let go, never
// while it is dragged.
void NativeControls::Scrolled(HWND window, int request, int thumb) {
    auto found = bars_.find(window);
    if (found == bars_.end()) {
        return;
    }
    tk::HScrollBar& bar = *found->second;
    ScrollMapping mapping = ScrollMapping::Of(bar);
    std::optional<int> target =
        ScrollTarget(RequestOf(request), mapping.PositionOf(bar.Value), thumb, bar.SmallChange,
                     bar.LargeChange, mapping.Span());
    if (target) {
        bar.Value = mapping.ValueAt(*target);
    }
    // Runs without a target too. A native scroll bar leaves setting the thumb's position to the
    // program, so this is what shows the new value.
    Sync();
}

void NativeControls::Command(int id) {
    tk::CommandButton* pressed = id == IDOK       ? form_.DefaultButton()
                                 : id == IDCANCEL ? form_.CancelButton()
                                                  : nullptr;
    // An id found in the map wins; one that is neither there nor IDOK or IDCANCEL leaves pressed
    // null and does nothing.
    if (auto found = buttons_.find(id); found != buttons_.end()) {
        pressed = found->second;
    }
    if (pressed != nullptr) {
        pressed->Press();
    }
}

// The map is ordered by id, so of several default buttons the first created wins.
int NativeControls::DefaultId() const {
    for (auto& [id, button] : buttons_) {
        if (button->Default) {
            return id;
        }
    }
    return 0;
}

HWND NativeControls::FocusButton() const {
    int id = DefaultId();
    // Without a default button the first one created gets the focus; a form without buttons gives
    // null.
    if (id == 0 && !buttons_.empty()) {
        id = buttons_.begin()->first;
    }
    return id == 0 ? nullptr : GetDlgItem(parent_, id);
}

}  // namespace zumetra::win32
