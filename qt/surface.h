#pragma once

#include <QRegion>
#include <optional>
#include <vector>

#include "qt/label_text.h"
#include "toolkit/form.h"
#include "toolkit/paint_list.h"

class QPainter;

namespace zumetra::qt {

// The windowless controls that sit directly on a form (lines, shapes, labels): painted and
// keyed from the same paint list and glyph bitmaps, so what is seen and what takes presses
// agree to the pixel.
class Surface {
  public:
    Surface(const tk::Form& form, LabelText& labels) : form_(form), labels_(labels) {}

    // The form's background and its windowless controls, in stacking order; what is painted in
    // the key colour is left transparent, as it is keyed out.
    void Paint(QPainter& painter, std::optional<tk::Color> key);
    // The pixels painted in any colour but the key: what the window shows and takes presses on.
    QRegion Opaque(tk::Color key);

  private:
    // The pixels an item covers, added as rectangles: its rectangle, its ring's four sides or
    // its glyphs.
    void AddRectsOf(const tk::PaintItem& item, std::vector<QRect>& rects);

    const tk::Form& form_;
    LabelText& labels_;
};

}  // namespace zumetra::qt
