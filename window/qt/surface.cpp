#include "surface.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <vector>

#include "qt_convert.h"

namespace zumetra::qt {
namespace {

using Kind = tk::PaintItem::Kind;

QRect ToQRect(const tk::PixelRect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}

// Unites the regions pairwise, as a merge sort merges: each rectangle takes part in a few
// unions, where adding one region after another would carry it through every later one.
QRegion United(std::vector<QRegion> parts) {
    while (parts.size() > 1) {
        std::vector<QRegion> pairs;
        pairs.reserve((parts.size() + 1) / 2);
        for (std::size_t i = 0; i < parts.size(); i += 2) {
            pairs.push_back(i + 1 < parts.size() ? parts[i].united(parts[i + 1])
                                                 : std::move(parts[i]));
        }
        parts = std::move(pairs);
    }
    return parts.empty() ? QRegion() : std::move(parts.front());
}

}  // namespace

QRegion Surface::RegionOf(const tk::PaintItem& item) {
    QRect rect = ToQRect(item.rect);
    switch (item.kind) {
        case Kind::Ring: {
            int w = item.ringWidth;
            return QRegion(rect).subtracted(QRegion(rect.adjusted(w, w, -w, -w)));
        }
        case Kind::Text:
            return Glyphs(item).translated(rect.topLeft());
        default:
            return QRegion(rect);
    }
}

void Surface::Paint(QPainter& painter) {
    for (const tk::PaintItem& item : tk::PaintListOf(form_, tk::PaintScope::Surface)) {
        QColor color = ToQColor(item.color);
        if (item.control == nullptr) {
            // The background covers the whole window, also where a resized window outgrew it.
            painter.fillRect(painter.window(), color);
        } else if (item.kind == Kind::Fill) {
            painter.fillRect(ToQRect(item.rect), color);
        } else {
            for (const QRect& r : RegionOf(item)) {
                painter.fillRect(r, color);
            }
        }
    }
}

// Walks the list as the painting does: whatever is painted in the key colour cuts a hole in
// what lies below it.
QRegion Surface::Opaque(tk::Color key) {
    std::vector<QRegion> below;
    for (const tk::PaintItem& item : tk::PaintListOf(form_, tk::PaintScope::Surface)) {
        if (item.color != key) {
            below.push_back(RegionOf(item));
            continue;
        }
        QRegion opaque = United(std::move(below));
        below.clear();
        QRegion region = RegionOf(item);
        if (opaque.intersects(region)) {
            opaque -= region;
        }
        below.push_back(std::move(opaque));
    }
    return United(std::move(below));
}

// Rendered once per caption, font and box: the ruler's twenty labels share eleven captions.
const QRegion& Surface::Glyphs(const tk::PaintItem& text) {
    const tk::Font& font = text.font;
    const tk::PixelRect& box = text.rect;
    std::string id = text.text + '\0' + font.Name + '\0' + std::to_string(font.Size) +
                     (font.Bold ? "b" : "") + std::to_string(static_cast<int>(text.alignment)) +
                     ',' + std::to_string(box.width) + 'x' + std::to_string(box.height);
    auto found = glyphs_.find(id);
    if (found != glyphs_.end()) {
        return found->second;
    }
    if (const QRegion* kept = labels_.Outline(id)) {
        return glyphs_.emplace(std::move(id), *kept).first->second;
    }
    QImage image(std::max(box.width, 1), std::max(box.height, 1),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(ToQFont(font, false));
        painter.setPen(Qt::black);
        int align = text.alignment == tk::Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        painter.drawText(image.rect(), align | Qt::AlignTop | Qt::TextSingleLine,
                         ToQString(text.text));
    }
    QRegion glyphs(QBitmap::fromImage(image.createAlphaMask()));
    labels_.Remember(id, glyphs);
    return glyphs_.emplace(std::move(id), std::move(glyphs)).first->second;
}

}  // namespace zumetra::qt
