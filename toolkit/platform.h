#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/monitor_geometry.h"
#include "toolkit/color.h"
#include "toolkit/controls.h"
#include "toolkit/menu_item.h"

namespace zumetra::tk {

class Form;

// A native window handle: an HWND on Windows, an opaque number elsewhere.
using WindowHandle = std::intptr_t;

struct TwipsPoint {
    float x = 0;
    float y = 0;
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

// What a platform can do for a form. The forms leave alone what it cannot, so that their
// model never says a window is where it is not.
struct Capabilities {
    bool keepOnTop = true;   // a form kept above every window that is not
    bool placeForms = true;  // a form put where its Left and Top say, and moved there
    bool keyColor = true;    // a colour keyed out of a form
    bool shapeInput = true;  // presses on keyed-out pixels go to the window below
};

// What only a real window system can do. The handlers never see this: they use forms and
// controls, which call it.
class Platform {
  public:
    virtual ~Platform() = default;

    virtual Capabilities Supports() = 0;

    // Every monitor, the primary one first, in pixels from the primary one's top-left corner,
    // each with its own twips per pixel. A change raises MonitorsChanged on every form.
    virtual model::Monitors Monitors() = 0;
    // Forms' Left and Top count in the primary monitor's twips from its top-left corner, on
    // every monitor.
    model::Monitor PrimaryMonitor() { return Monitors().front(); }
    virtual Color SystemColorValue(int index) = 0;
    // The size a caption takes in that font on a form of that scale.
    virtual PixelSize MeasureText(const Font& font, const std::string& text,
                                  float twipsPerPixel) = 0;

    // Creates the native window of a form, hidden, with its controls; returns its handle.
    virtual WindowHandle Realise(Form& form) = 0;
    virtual void Destroy(Form& form) = 0;
    virtual void SetVisible(Form& form, bool visible) = 0;
    // The form's Left, Top, Width or Height changed.
    virtual void Moved(Form& form) = 0;
    // A property of the form or of one of its controls changed.
    virtual void Invalidated(Form& form) = 0;

    // Shows the children of menu as a context menu, modal, at a point of the owner's client
    // area (Form::ScreenPixel) or else at the pointer; a pick raises the item's Click.
    // Dismissing it raises nothing.
    virtual void PopupMenu(Form& owner, MenuItem& menu, std::optional<TwipsPoint> at) = 0;
    // The modal colour dialog, opened with initial selected; nothing when cancelled.
    virtual std::optional<Color> ShowColorDialog(Form& owner, Color initial) = 0;
    // A modal message box with one OK button.
    virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;

    // Keys out one colour of the form: its pixels are neither shown nor take presses, which
    // go to the window below. Nothing: every pixel shows and takes presses again.
    virtual void SetColorKey(Form& form, std::optional<Color> key) = 0;
    // Keeps the form above every window that is not kept on top, and raises it to the top of
    // those that are. Its place and size stay.
    virtual void KeepOnTop(Form& form) = 0;
    // Gives the form the keyboard focus: the key events go to it from now on.
    virtual void TakeFocus(Form& form) = 0;

    // Ends the program at once: no form is asked to close.
    virtual void EndProgram(int exitStatus) = 0;

    Color Resolve(Color color) {
        return IsSystemColor(color) ? SystemColorValue(SystemColorIndex(color)) : color;
    }
};

}  // namespace zumetra::tk
