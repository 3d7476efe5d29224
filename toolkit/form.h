#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/event_codes.h"
#include "toolkit/key_codes.h"
#include "toolkit/menu_item.h"
#include "toolkit/pixels.h"
#include "toolkit/platform.h"

namespace zumetra::tk {

enum class BorderStyle { None, Sizable };

// The native window a form needs, from its design settings.
struct WindowKind {
    bool framed;  // a title bar and a sizing border; else a bare rectangle
    bool closeButton;
    bool minimizeButton;
    bool maximizeButton;
    bool inTaskbar;
};

// A window with its controls. The derived form builds its controls in its constructor and
// overrides the event handlers it needs.
class Form : public PropertyOwner {
  public:
    Form(tk::Platform& platform, std::string name);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form() = default;

    // Design settings, fixed before the form is realised.
    const std::string& Name() const { return name_; }
    tk::BorderStyle BorderStyle = tk::BorderStyle::Sizable;
    bool ControlBox = true;
    bool MinButton = true;
    bool MaxButton = true;
    bool ShowInTaskbar = true;
    const tk::Icon* Icon = nullptr;
    float DesignClientWidth = 4800;  // twips, used where the start-up does not size the form
    float DesignClientHeight = 3600;
    tk::WindowKind WindowKind() const;

    Property<std::string> Caption{*this};
    Property<Color> BackColor{*this, kButtonFace};
    Property<Color> FillColor{*this, 0};

    // Screen twips, from the primary monitor's top-left corner at its twips per pixel, so that
    // a place means one spot of the desktop whichever monitor the form is on. Assigning Left
    // or Top moves the window there at once.
    class Position {
      public:
        explicit Position(Form& form) : form_(form) {}
        Position& operator=(float value);
        operator float() const { return value_; }

      private:
        friend class Form;
        Form& form_;
        float value_ = 0;
    };
    Position Left{*this};
    Position Top{*this};
    float Width() const { return width_; }
    float Height() const { return height_; }
    void Move(float left, float top);
    void Move(float left, float top, float width, float height);

    // The form's window, made when first needed: a form loaded only for its menu or its
    // check marks costs the start no window.
    WindowHandle hWnd();
    bool IsVisible() const { return visible_; }
    void Show();
    void Hide();
    // Opens the children of menu as a context menu at the pointer, or at a point of the
    // client area in twips.
    void PopupMenu(MenuItem& menu);
    void PopupMenu(MenuItem& menu, float x, float y);

    // The three user32 calls of the ruler window, with their Windows names and arguments
    // (user32.h). The form records their effect and asks its platform for what they mean.
    // A handle other than the form's own fails, as does anything but what is described.
    // GWL_EXSTYLE: the extended style becomes value; returns the previous style.
    std::intptr_t SetWindowLongW(WindowHandle hWnd, int nIndex, std::int32_t dwNewLong);
    // LWA_COLORKEY on a WS_EX_LAYERED window: pixels of crKey are keyed out.
    bool SetLayeredWindowAttributes(WindowHandle hWnd, Color crKey, std::uint8_t bAlpha,
                                    std::uint32_t dwFlags);
    // HWND_TOPMOST with SWP_NOMOVE | SWP_NOSIZE: on top, and raised.
    bool SetWindowPos(WindowHandle hWnd, WindowHandle hWndInsertAfter, int X, int Y, int cx, int cy,
                      std::uint32_t uFlags);
    // The colour the window system keys out, if any.
    std::optional<Color> ColorKey() const;

    const std::vector<Control*>& Controls() const { return controls_; }
    tk::Platform& Platform() const { return platform_; }
    // The form's own scale, for its Width, Height and controls: the twips per pixel of the
    // monitor it belongs on. Changing it repaints the form at the new scale; its window keeps
    // its place, and a borderless form's size follows its next Move.
    float TwipsPerPixel() const { return twipsPerPixel_; }
    void SetTwipsPerPixel(float twipsPerPixel);
    // The scale of Left, Top and the pointer on a borderless form: the primary monitor's.
    float ScreenTwipsPerPixel() const { return screenTwipsPerPixel_; }
    // The form's window in pixels from the primary monitor's top-left corner.
    PixelRect WindowPixels() const;
    // The visible button that Enter (Default) or Escape (Cancel) presses; null for none.
    CommandButton* DefaultButton() const;
    CommandButton* CancelButton() const;
    // The topmost visible control under a point of the client area, in twips; null for none.
    Control* ControlAt(float x, float y) const;

    // Where a pointer at a screen pixel (from the primary monitor's top-left corner) lies in
    // the client area. A borderless form's client area starts at the form's own Left and Top:
    // the model's, not the window system's, so that moves queued before the window moved
    // still give the right point during a drag; it counts in screen twips, as Left and Top
    // do, so that a drag follows the pointer on a monitor of any scale. A framed form's
    // client area starts where the window system says: clientOrigin.
    TwipsPoint PointerTwips(PixelPoint screen, PixelPoint clientOrigin) const;
    // The other way: the screen pixel of a point of the client area, which counts in the
    // form's own scale.
    PixelPoint ScreenPixel(TwipsPoint client, PixelPoint clientOrigin) const;
    // Where a context menu of the form opens, in screen pixels: at that point of its client
    // area, or else at the pointer.
    PixelPoint MenuPlace(std::optional<TwipsPoint> at, PixelPoint clientOrigin,
                         PixelPoint pointer) const {
        return at ? ScreenPixel(*at, clientOrigin) : pointer;
    }

    // Entry points for the platform. Coordinates are client twips.
    // The form takes its design size; its window follows on hWnd() or Show().
    void Realise();
    void RaiseLoad() { Form_Load(); }
    void RaiseMouseDown(std::int16_t button, std::int16_t shift, float x, float y);
    void RaiseMouseMove(std::int16_t buttons, std::int16_t shift, float x, float y);
    // keyCode: key_codes.h. Only a form with the keyboard focus gets keys.
    void RaiseKeyDown(std::int16_t keyCode, std::int16_t shift) { Form_KeyDown(keyCode, shift); }
    // buttons: the set still held after the release.
    void RaiseMouseUp(std::int16_t buttons);
    // A request to close: true when the form agreed and has been unloaded.
    bool RaiseQueryUnload(std::int16_t unloadMode);
    // Monitors were added, removed, rearranged or rescaled.
    void RaiseMonitorsChanged();
    void OnUnload(std::function<void()> unload) { unload_ = std::move(unload); }

    void Register(Control& control) { controls_.push_back(&control); }
    void PropertyChanged() override;

  protected:
    virtual void Form_Load() {}
    virtual void Form_MouseDown(std::int16_t, std::int16_t, float, float) {}
    virtual void Form_MouseMove(std::int16_t, std::int16_t, float, float) {}
    virtual void Form_KeyDown(std::int16_t, std::int16_t) {}
    virtual void Form_QueryUnload(std::int16_t&, std::int16_t) {}
    virtual void Form_MonitorsChanged() {}

  private:
    // The scale the pointer's client twips count in.
    float PointerTwipsPerPixel() const;
    void MakeWindow();

    tk::Platform& platform_;
    std::string name_;
    std::vector<Control*> controls_;
    WindowHandle handle_ = 0;
    float twipsPerPixel_;
    float screenTwipsPerPixel_;
    float width_ = 0;
    float height_ = 0;
    bool visible_ = false;
    std::int32_t exStyle_ = 0;
    std::optional<Color> layeredKey_;
    // While a button is held, events go where the first press went: the form or a control.
    enum class Capture { None, Form, Control } capture_ = Capture::None;
    std::function<void()> unload_;
};

}  // namespace zumetra::tk
