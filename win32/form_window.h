#pragma once

#include <memory>
#include <optional>

#include "toolkit/form.h"
#include "toolkit/paint_list.h"
#include "win32/gdi_objects.h"
#include "win32/native_controls.h"
#include "win32/win32_api.h"

namespace zumetra::win32 {

class Win32Platform;

// The native window of one form: creates it from the form's design, paints it, keeps its
// child controls in line and turns its input into the form's events.
class FormWindow {
  public:
    FormWindow(Win32Platform& platform, tk::Form& form);
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    ~FormWindow();

    static void RegisterClass(HINSTANCE instance);

    HWND Handle() const { return window_; }
    tk::Form& Form() const { return form_; }
    // A bordered form behaves as a dialog: Tab moves the focus, Enter presses the default button.
    bool IsDialog() const { return form_.WindowKind().framed; }

    // Whether the window's pixels of one colour are keyed out from now on.
    void KeyedOut(bool keyed);
    // Something on the form changed: sync the child windows and repaint what changed, once
    // per burst.
    void ContentChanged();
    void Sync();
    // Moves the window to the form's Left, Top, Width and Height: to the part of the form it
    // covers.
    void Place();
    // Where the form's client area starts on the screen, though the window may cover only
    // part of it.
    POINT ClientOrigin() const;
    void SetVisible(bool visible);

  private:
    void SetIcons(int dpi);
    // The window rectangle around the form's client area at a DPI.
    RECT FrameAround(int dpi) const;
    void TakeDpi(int dpi, const RECT* suggested);
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    // Invalidates where the paint list differs from the one last invalidated for.
    void InvalidateChanges();
    // The part of the form the window covers, in the form's pixels: of a keyed form only the
    // box around what it shows, as nothing outside that is seen or takes a press.
    tk::PixelRect Covered() const;
    tk::PixelRect CoveredBy(const tk::PaintList& list) const;
    bool IsKeyed() const { return form_.ColorKey().has_value() && !IsDialog(); }
    void Press(std::int16_t button, WPARAM keys);
    void Motion(WPARAM keys);
    void Release(WPARAM keys);
    void KeyDown(WPARAM key);
    // A screen point of the current message in client twips.
    tk::TwipsPoint ClientTwips(POINT screen) const;

    Win32Platform& platform_;
    tk::Form& form_;
    HWND window_ = nullptr;
    std::unique_ptr<NativeControls> controls_;
    bool keyedOut_ = false;
    bool syncPosted_ = false;
    std::optional<tk::PaintList> listed_;
    tk::PixelRect covered_;
    BackBuffer buffer_;
};

}  // namespace zumetra::win32
