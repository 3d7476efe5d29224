#pragma once

#include <QRegion>
#include <string>
#include <unordered_map>

#include "form.h"
#include "pixels.h"

class QPainter;

namespace zumetra::qt {

// The windowless controls that sit directly on a form (lines, shapes, labels): painted and
// keyed from the same pixel rectangles and glyph bitmaps, so what is seen and what takes
// presses agree to the pixel.
class Surface {
  public:
    explicit Surface(const tk::Form& form);

    // The form's background and its windowless controls, in stacking order.
    void Paint(QPainter& painter);
    // The pixels painted in any colour but the key: what the window shows and takes presses on.
    QRegion Opaque(tk::Color key);

    // The pixels a label's caption covers, relative to the label's top-left corner.
    const QRegion& Glyphs(const tk::Label& label, const tk::PixelRect& box);
    tk::Color Resolve(tk::Color color) const { return form_.Platform().Resolve(color); }
    const tk::Pixels& Pixels() const { return pixels_; }
    const tk::Form& Form() const { return form_; }

  private:
    const tk::Form& form_;
    tk::Pixels pixels_;
    std::unordered_map<std::string, QRegion> glyphs_;
};

}  // namespace zumetra::qt
