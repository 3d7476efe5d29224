#include "qt/surface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "qt/qt_convert.h"
#include "qt/rectangles.h"

namespace zumetra::qt {
namespace {

using Kind = tk::PaintItem::Kind;

QRect ToQRect(const tk::PixelRect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}

// Where a pixel of the form is more than one device pixel (a Wayland output's scale), a line
// keeps its thickness in device pixels and its place rounded to the nearest one: each tick is
// as thick as it is set, none blurred or one pixel thicker than the next.
void FillLine(QPainter& painter, const QRect& rect, const QColor& color) {
    const QRectF box = painter.deviceTransform().mapRect(QRectF(rect));
    const int thickness = std::min(rect.width(), rect.height());
    const double left = std::round(box.left());
    const double top = std::round(box.top());
    const double width = rect.width() == thickness ? thickness : std::round(box.right()) - left;
    const double height = rect.height() == thickness ? thickness : std::round(box.bottom()) - top;
    painter.save();
    // Painted in device pixels: whatever maps the painter's pixels onto the device, undone.
    painter.setViewTransformEnabled(false);
    painter.resetTransform();
    painter.setWorldTransform(painter.deviceTransform().inverted());
    painter.fillRect(QRectF(left, top, width, height), color);
    painter.restore();
}

}  // namespace

void Surface::AddRectsOf(const tk::PaintItem& item, std::vector<QRect>& rects) {
    QRect rect = ToQRect(item.rect);
    switch (item.kind) {
        case Kind::Ring:
            AddRing(rect, item.ringWidth, rects);
            return;
        case Kind::Text:
            for (const QRect& r : labels_.Glyphs(item)) {
                rects.push_back(r.translated(rect.topLeft()));
            }
            return;
        default:
            rects.push_back(rect);
    }
}

// Where a compositor shows the window's picture as it is, with no outline to cut the key colour
// away, the transparent pixels do.
void Surface::Paint(QPainter& painter, std::optional<tk::Color> key) {
    std::vector<QRect> rects;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const tk::PaintItem& item : tk::PaintListOf(form_, tk::PaintScope::Surface)) {
        QColor color = item.color == key ? QColor(Qt::transparent) : ToQColor(item.color);
        if (item.control == nullptr) {
            // The background covers the whole window, also where a resized window outgrew it.
            painter.fillRect(painter.window(), color);
        } else if (item.kind == Kind::Fill && painter.device()->devicePixelRatioF() != 1 &&
                   dynamic_cast<const tk::Line*>(item.control) != nullptr) {
            FillLine(painter, ToQRect(item.rect), color);
        } else if (item.kind == Kind::Fill) {
            painter.fillRect(ToQRect(item.rect), color);
        } else {
            rects.clear();
            AddRectsOf(item, rects);
            for (const QRect& r : rects) {
                painter.fillRect(r, color);
            }
        }
    }
}

// Walks the list as the painting does: whatever is painted in the key colour cuts a hole in
// what lies below it. What lies below stays a heap of rectangles, a hole cut only out of those
// it touches, and becomes a region once, at the end.
QRegion Surface::Opaque(tk::Color key) {
    std::vector<QRect> below;
    std::vector<QRect> hole;
    for (const tk::PaintItem& item : tk::PaintListOf(form_, tk::PaintScope::Surface)) {
        if (item.color != key) {
            AddRectsOf(item, below);
            continue;
        }
        hole.clear();
        AddRectsOf(item, hole);
        CutOut(below, hole);
    }
    return UnionOf(std::move(below));
}

}  // namespace zumetra::qt
