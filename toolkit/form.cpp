/*
 * Keeps a form's position, size and window state and turns what the platform reports into form
 * events. Two scales run through the code: the screen's, in which Left and Top are counted, and
 * the window's own, in which its size and controls are laid out. A press is hit-tested against the
 * controls, and the result is kept in capture_ until all buttons are up, which decides whether
 * moves and further presses reach the form's handlers. The native window is made on first need, by
 * showing the form, opening a menu or asking for the handle.
 */
#include "toolkit/form.h"

#include "toolkit/pixels.h"

namespace zumetra::tk {
namespace {

// Finds the topmost visible control under a pixel, walking the stacking order downwards.
class HitTest : public ControlVisitor {
  public:
    HitTest(const Pixels& pixels, int x, int y) : pixels_(pixels), x_(x), y_(y) {}

    // hit_ is cleared first because a visitor method that is not overridden leaves it alone. So a
    // hidden control or a CommonDialog, which has no Visit here, is never hit.
    bool Hits(Control& control) {
        hit_ = false;
        if (control.Visible) {
            control.Accept(*this);
        }
        return hit_;
    }

    void Visit(Line& c) override { hit_ = pixels_.Of(c).Contains(x_, y_); }
    void Visit(Label& c) override { hit_ = pixels_.Of(c).Contains(x_, y_); }
    void Visit(Shape& c) override { Box(c); }
    void Visit(HScrollBar& c) override { Box(c); }
    void Visit(Frame& c) override { Box(c); }
    void Visit(PictureBox& c) override { Box(c); }
    void Visit(CommandButton& c) override { Box(c); }

  private:
    void Box(BoxControl& c) { hit_ = pixels_.Of(c).Contains(x_, y_); }

    const Pixels& pixels_;
    int x_, y_;
    bool hit_ = false;
};

// Lines and shapes are drawn on the form itself and raise no events of their own: a press on
// them is a press on the form.
class TakesOwnPresses : public ControlVisitor {
  public:
    bool Of(Control& control) {
        own_ = true;
        control.Accept(*this);
        return own_;
    }
    void Visit(Line&) override { own_ = false; }
    void Visit(Shape&) override { own_ = false; }

  private:
    bool own_ = true;
};

}  // namespace

// Both scales start as the primary monitor's. Afterwards SetTwipsPerPixel changes only the
// window's own and RaiseMonitorsChanged only the screen's.
Form::Form(tk::Platform& platform, std::string name)
    : platform_(platform),
      name_(std::move(name)),
      twipsPerPixel_(platform.PrimaryMonitor().twipsPerPixel),
      screenTwipsPerPixel_(twipsPerPixel_) {}

Form::Position& Form::Position::operator=(float value) {
    if (value != value_) {
        value_ = value;
        form_.platform_.Moved(form_);
    }
    return *this;
}

void Form::Move(float left, float top) {
    Move(left, top, width_, height_);
}

void Form::Move(float left, float top, float width, float height) {
    if (left == Left && top == Top && width == width_ && height == height_) {
        return;
    }
    // Writing value_ directly goes round Position's assignment, which would tell the platform of
    // each coordinate separately, with the form half moved.
    Left.value_ = left;
    Top.value_ = top;
    width_ = width;
    height_ = height;
    platform_.Moved(*this);
}

void Form::Show() {
    MakeWindow();
    visible_ = true;
    platform_.SetVisible(*this, true);
}

void Form::Hide() {
    visible_ = false;
    platform_.SetVisible(*this, false);
}

// The menu takes the mouse while it is open, so the release of the button that opened it
// never reaches the form.
void Form::PopupMenu(MenuItem& menu) {
    MakeWindow();
    platform_.PopupMenu(*this, menu, std::nullopt);
    capture_ = Capture::None;
}

void Form::PopupMenu(MenuItem& menu, float x, float y) {
    MakeWindow();
    platform_.PopupMenu(*this, menu, TwipsPoint{x, y});
    capture_ = Capture::None;
}

namespace {

using ButtonFlag = bool CommandButton::*;

// Goes through the controls in creation order, so if several visible buttons carry the flag, the
// first one created wins.
CommandButton* ButtonWhere(const std::vector<Control*>& controls, ButtonFlag flag) {
    for (Control* control : controls) {
        auto* button = dynamic_cast<CommandButton*>(control);
        if (button != nullptr && button->*flag && button->Visible) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace

CommandButton* Form::DefaultButton() const {
    return ButtonWhere(controls_, &CommandButton::Default);
}
CommandButton* Form::CancelButton() const {
    return ButtonWhere(controls_, &CommandButton::Cancel);
}

// The pointer's twips become a pixel at the pointer's scale, while the controls are laid out at
// the window's; the two can differ for a borderless form. floor keeps a point just left of or
// above the client area outside it: -0.5 becomes -1, where a plain cast would give 0.
Control* Form::ControlAt(float x, float y) const {
    Pixels pixels(twipsPerPixel_);
    float pointer = PointerTwipsPerPixel();
    HitTest test(pixels, static_cast<int>(std::floor(x / pointer)),
                 static_cast<int>(std::floor(y / pointer)));
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if (test.Hits(**it)) {
            return *it;
        }
    }
    return nullptr;
}

tk::WindowKind Form::WindowKind() const {
    bool framed = BorderStyle != tk::BorderStyle::None;
    return {framed, framed && ControlBox, framed && MinButton, framed && MaxButton, ShowInTaskbar};
}

void Form::SetTwipsPerPixel(float twipsPerPixel) {
    if (twipsPerPixel != twipsPerPixel_) {
        twipsPerPixel_ = twipsPerPixel;
        platform_.Invalidated(*this);
    }
}

// The position converts at the screen's scale and the size at the window's own, so a change of the
// window's scale resizes it without shifting its corner.
PixelRect Form::WindowPixels() const {
    Pixels screen(screenTwipsPerPixel_), own(twipsPerPixel_);
    return {screen.FromTwips(Left), screen.FromTwips(Top), own.FromTwips(width_),
            own.FromTwips(height_)};
}

float Form::PointerTwipsPerPixel() const {
    return BorderStyle == tk::BorderStyle::None ? screenTwipsPerPixel_ : twipsPerPixel_;
}

// A borderless form is measured from its own Left and Top, so clientOrigin is not used. At 15
// twips a pixel and Left 1500, screen pixel 110 gives 1650 - 1500 = 150 twips.
TwipsPoint Form::PointerTwips(PixelPoint screen, PixelPoint clientOrigin) const {
    Pixels pixels(PointerTwipsPerPixel());
    if (BorderStyle == tk::BorderStyle::None) {
        return {pixels.ToTwips(screen.x) - Left, pixels.ToTwips(screen.y) - Top};
    }
    return {pixels.ToTwips(screen.x - clientOrigin.x), pixels.ToTwips(screen.y - clientOrigin.y)};
}

PixelPoint Form::ScreenPixel(TwipsPoint client, PixelPoint clientOrigin) const {
    Pixels pixels(twipsPerPixel_);
    if (BorderStyle == tk::BorderStyle::None) {
        PixelRect window = WindowPixels();
        return {window.left + pixels.FromTwips(client.x), window.top + pixels.FromTwips(client.y)};
    }
    return {clientOrigin.x + pixels.FromTwips(client.x),
            clientOrigin.y + pixels.FromTwips(client.y)};
}

// Sets the size fields directly, without a Moved call to the platform.
void Form::Realise() {
    width_ = DesignClientWidth;
    height_ = DesignClientHeight;
}

WindowHandle Form::hWnd() {
    MakeWindow();
    return handle_;
}

// A handle of 0 means that there is no window yet, so repeated calls realise the form only once.
void Form::MakeWindow() {
    if (handle_ == 0) {
        handle_ = platform_.Realise(*this);
    }
}

void Form::RaiseMouseDown(std::int16_t button, std::int16_t shift, float x, float y) {
    // Only the first press of a series is hit-tested. While a button stays down, presses of other
    // buttons go where the first one went, wherever the pointer is by then.
    if (capture_ == Capture::None) {
        Control* target = ControlAt(x, y);
        // Where the window system sends presses on keyed-out pixels to the form all the same,
        // they still fall on nothing.
        if (target == nullptr && ColorKey() == platform_.Resolve(BackColor) &&
            !platform_.Supports().shapeInput) {
            return;
        }
        bool onForm = target == nullptr || !TakesOwnPresses().Of(*target);
        capture_ = onForm ? Capture::Form : Capture::Control;
    }
    if (capture_ == Capture::Form) {
        // A left or right press on the form itself gives it the keys, also where no window
        // manager would.
        if (button == vbLeftButton || button == vbRightButton) {
            platform_.TakeFocus(*this);
        }
        // The handler comes last because it may open a menu: PopupMenu clears capture_, and
        // setting it after that would leave the form waiting for a release that never arrives.
        Form_MouseDown(button, shift, x, y);
    }
}

void Form::RaiseMouseMove(std::int16_t buttons, std::int16_t shift, float x, float y) {
    if (capture_ == Capture::Form) {
        Form_MouseMove(buttons, shift, x, y);
    }
}

// buttons is the set still held. With left and right down, releasing the left leaves 2 and the
// capture stays until the right is up too.
void Form::RaiseMouseUp(std::int16_t buttons) {
    if (buttons == 0) {
        capture_ = Capture::None;
    }
}

// The handler refuses the close by setting cancel to anything but 0; unload_ then does not run and
// the caller gets false.
bool Form::RaiseQueryUnload(std::int16_t unloadMode) {
    std::int16_t cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel != 0) {
        return false;
    }
    if (unload_) {
        unload_();
    }
    return true;
}

// When the primary monitor takes another scale, the window keeps its pixels and Left and Top
// are counted anew in the new screen twips.
void Form::RaiseMonitorsChanged() {
    float scale = platform_.PrimaryMonitor().twipsPerPixel;
    if (scale != screenTwipsPerPixel_) {
        // The pixels must be read before screenTwipsPerPixel_ changes. Going from 15 to 12 twips a
        // pixel, a Left of 1500 is pixel 100 and becomes 1200. value_ is written directly because
        // the window has not moved, so the platform needs no Moved call.
        PixelRect window = WindowPixels();
        Pixels screen(scale);
        Left.value_ = screen.ToTwips(window.left);
        Top.value_ = screen.ToTwips(window.top);
        screenTwipsPerPixel_ = scale;
    }
    // Raised even if the scale stayed the same, since the monitors may have changed in other ways.
    Form_MonitorsChanged();
}

void Form::PropertyChanged() {
    platform_.Invalidated(*this);
}

}  // namespace zumetra::tk
