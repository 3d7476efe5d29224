#include "surface.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>

#include "qt_convert.h"

namespace zumetra::qt {
namespace {

QRect ToQRect(const tk::PixelRect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}

bool OnSurface(const tk::Control& control) {
    auto* box = dynamic_cast<const tk::BoxControl*>(&control);
    return box == nullptr || box->Container == nullptr;
}

// The border of a shape: a ring of BorderWidth pixels inside its rectangle.
QRegion Ring(const QRect& outer, int width) {
    return QRegion(outer).subtracted(QRegion(outer.adjusted(width, width, -width, -width)));
}

class Painting : public tk::ControlVisitor {
  public:
    Painting(Surface& surface, QPainter& painter) : surface_(surface), painter_(painter) {}

    void Visit(tk::Line& line) override {
        painter_.fillRect(ToQRect(surface_.Pixels().Of(line)), Color(line.BorderColor));
    }
    void Visit(tk::Shape& shape) override {
        QRect outer = ToQRect(surface_.Pixels().Of(shape));
        painter_.fillRect(outer, Color(shape.FillColor));
        Fill(Ring(outer, shape.BorderWidth), Color(shape.BorderColor));
    }
    void Visit(tk::Label& label) override {
        tk::PixelRect box = surface_.Pixels().Of(label);
        painter_.fillRect(ToQRect(box), Color(label.BackColor));
        Fill(surface_.Glyphs(label, box).translated(box.left, box.top), Color(label.ForeColor));
    }

  private:
    QColor Color(tk::Color c) const { return ToQColor(surface_.Resolve(c)); }
    void Fill(const QRegion& region, const QColor& color) {
        for (const QRect& r : region) {
            painter_.fillRect(r, color);
        }
    }

    Surface& surface_;
    QPainter& painter_;
};

// Walks the stacking order as the painting does: whatever a control paints in the key
// colour cuts a hole in what lies below it.
class Keying : public tk::ControlVisitor {
  public:
    Keying(Surface& surface, tk::Color key) : surface_(surface), key_(key) {}

    void Visit(tk::Line& line) override {
        Paint(ToQRect(surface_.Pixels().Of(line)), line.BorderColor);
    }
    void Visit(tk::Shape& shape) override {
        QRect outer = ToQRect(surface_.Pixels().Of(shape));
        Paint(outer, shape.FillColor);
        Paint(Ring(outer, shape.BorderWidth), shape.BorderColor);
    }
    void Visit(tk::Label& label) override {
        tk::PixelRect box = surface_.Pixels().Of(label);
        Paint(ToQRect(box), label.BackColor);
        Paint(surface_.Glyphs(label, box).translated(box.left, box.top), label.ForeColor);
    }

    QRegion opaque;

  private:
    void Paint(const QRegion& region, tk::Color color) {
        if (surface_.Resolve(color) != key_) {
            opaque += region;
        } else if (opaque.intersects(region)) {
            opaque -= region;
        }
    }

    Surface& surface_;
    tk::Color key_;
};

template <class Visitor>
void VisitSurface(const tk::Form& form, Visitor& visitor) {
    for (tk::Control* control : form.Controls()) {
        if (control->Visible && OnSurface(*control)) {
            control->Accept(visitor);
        }
    }
}

}  // namespace

Surface::Surface(const tk::Form& form) : form_(form), pixels_(form.TwipsPerPixel()) {}

void Surface::Paint(QPainter& painter) {
    painter.fillRect(painter.window(), ToQColor(Resolve(form_.BackColor)));
    Painting painting(*this, painter);
    VisitSurface(form_, painting);
}

QRegion Surface::Opaque(tk::Color key) {
    Keying keying(*this, key);
    if (Resolve(form_.BackColor) != key) {
        keying.opaque =
            QRect(0, 0, pixels_.FromTwips(form_.Width()), pixels_.FromTwips(form_.Height()));
    }
    VisitSurface(form_, keying);
    return keying.opaque;
}

// Rendered once per caption, font and box: the ruler's twenty labels share eleven captions.
const QRegion& Surface::Glyphs(const tk::Label& label, const tk::PixelRect& box) {
    const tk::Font& font = label.Font;
    std::string id = label.Caption.get() + '\0' + font.Name + '\0' + std::to_string(font.Size) +
                     (font.Bold ? "b" : "") + std::to_string(static_cast<int>(label.Alignment)) +
                     ',' + std::to_string(box.width) + 'x' + std::to_string(box.height);
    auto found = glyphs_.find(id);
    if (found != glyphs_.end()) {
        return found->second;
    }
    QImage image(std::max(box.width, 1), std::max(box.height, 1),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(ToQFont(font, false));
        painter.setPen(Qt::black);
        int align = label.Alignment == tk::Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        painter.drawText(image.rect(), align | Qt::AlignTop | Qt::TextSingleLine,
                         ToQString(label.Caption));
    }
    QRegion glyphs(QBitmap::fromImage(image.createAlphaMask()));
    return glyphs_.emplace(std::move(id), std::move(glyphs)).first->second;
}

}  // namespace zumetra::qt
