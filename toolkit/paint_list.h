#pragma once

#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/pixels.h"

namespace zumetra::tk {

class Form;

// One thing to paint, in device pixels of the form's client area, its colour resolved.
struct PaintItem {
    enum class Kind {
        Fill,   // the whole rectangle in color
        Ring,   // the band of ringWidth pixels just inside the rectangle's edge
        Text,   // text in color, from the rectangle's top, aligned across it
        Icon,   // icon filling the rectangle
        Frame,  // an etched group frame with text as its caption
    };
    Kind kind = Kind::Fill;
    const Control* control = nullptr;  // null for the form's own background
    PixelRect rect;
    Color color = 0;
    int ringWidth = 0;
    std::string text;
    tk::Font font;
    tk::Alignment alignment = tk::Alignment::Left;
    const tk::Icon* icon = nullptr;

    bool operator==(const PaintItem&) const = default;
};

using PaintList = std::vector<PaintItem>;

enum class PaintScope {
    // The background and the windowless controls that sit on the form itself: lines, shapes
    // and labels outside any frame. A platform that makes widgets of the rest paints these.
    Surface,
    // Also frames, the labels in them and picture boxes: all but scroll bars and buttons.
    AllButNative,
};

// What the form looks like, bottom to top: the background, then its visible controls in
// stacking order. Both platforms paint from it and Qt keys from it, so what one shows, the
// other shows, and what is seen is what takes presses.
PaintList PaintListOf(const Form& form, PaintScope scope);

// The box around the items painted in any colour but the key: all that a form keyed in that
// colour shows of them.
PixelRect UnkeyedBounds(const PaintList& list, Color key);

// The rectangles where two lists of the same form differ: what must be painted again.
std::vector<PixelRect> ChangedRects(const PaintList& before, const PaintList& after);

}  // namespace zumetra::tk
