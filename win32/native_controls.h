#pragma once

#include <map>

#include "toolkit/form.h"
#include "toolkit/pixels.h"
#include "win32/gdi_objects.h"
#include "win32/win32_api.h"

namespace zumetra::win32 {

// The controls of a form that are real child windows: scroll bars and push buttons. The
// rest of the form is painted.
class NativeControls {
  public:
    // Creates a child window for each such control of the form, hidden until synced.
    NativeControls(HWND parent, tk::Form& form, FontCache& fonts);

    // Brings every child window in line with its control: place, visibility, range, text,
    // and the font, which is made for the form's DPI.
    void Sync();
    // The parent window now starts at that pixel of the form: the children keep their place
    // on the form.
    void MoveOrigin(tk::PixelPoint origin);
    // The box around the visible child windows, in the form's pixels.
    tk::PixelRect Bounds() const;

    // WM_HSCROLL from one of the scroll bars: assigns the value the user asked for. thumb is
    // the thumb's native position, for a released thumb.
    void Scrolled(HWND bar, int request, int thumb);
    // WM_COMMAND: a push button pressed, or Enter (IDOK) and Escape (IDCANCEL) in the window.
    void Command(int id);
    // The default button's id, or 0; and the button that should have the focus, if any.
    int DefaultId() const;
    HWND FocusButton() const;

  private:
    class Creator;
    class Syncer;

    HWND parent_;
    tk::Form& form_;
    tk::PixelPoint origin_;
    std::map<HWND, tk::HScrollBar*> bars_;
    std::map<int, tk::CommandButton*> buttons_;
    std::map<const tk::Control*, HWND> windows_;
    FontCache& fonts_;
    HFONT font_ = nullptr;
};

}  // namespace zumetra::win32
