/*
 * Measures captions and turns them into the regions of pixels they cover. Both answers come first
 * from a DirectFace for the font and, where that gives none, from Qt's metrics or a rendered
 * image. Answers are kept under string keys, so a repeated caption costs one lookup until
 * ScreensChanged empties the maps.
 */
#include "label_text.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "pixels.h"
#include "qt_convert.h"

namespace zumetra::qt {

int LabelText::Dpi() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return static_cast<int>(
        std::lround(tk::UsableDpi(screen == nullptr ? 96 : screen->logicalDotsPerInchY())));
}

std::string LabelText::IdOf(const tk::Font& font) {
    // The NUL keeps name and size apart: without it, name "A1" at size 2 and name "A" at size 12
    // would begin alike.
    return font.Name + '\0' + std::to_string(font.Size) + (font.Bold ? "b" : "") + '\0' +
           std::to_string(Dpi());
}

DirectFace* LabelText::DirectFor(const tk::Font& font) {
    std::string id = IdOf(font);
    auto found = faces_.find(id);
    if (found == faces_.end()) {
        std::unique_ptr<DirectFace> direct;
        // A scaled screen draws text another way.
        if (qGuiApp->devicePixelRatio() == 1.0) {
            direct = found_ && DirectFace::FontOf(found_) == font
                         ? DirectFace::Open(std::move(found_), Dpi(), config_)
                         : DirectFace::Open(font, Dpi(), config_);
        }
        // A null face is stored too, so a font without one is not tried again for the next
        // caption.
        found = faces_.emplace(id, std::move(direct)).first;
    }
    return found->second.get();
}

tk::PixelSize LabelText::Measure(const tk::Font& font, const std::string& text) {
    std::string id = text + '\0' + IdOf(font);
    auto found = sizes_.find(id);
    if (found != sizes_.end()) {
        return found->second;
    }
    std::optional<tk::PixelSize> size;
    if (DirectFace* direct = DirectFor(font)) {
        size = direct->Measure(text);
    }
    if (!size) {
        QFontMetrics metrics(ToQFont(font, false));
        size = tk::PixelSize{metrics.horizontalAdvance(ToQString(text)), metrics.height()};
    }
    return sizes_.emplace(std::move(id), *size).first->second;
}

const QRegion& LabelText::Glyphs(const tk::PaintItem& text) {
    const tk::PixelRect& box = text.rect;
    // The key holds the box's size but not its place: equal captions in equal boxes share one
    // region, relative to the box's corner.
    std::string id = text.text + '\0' + IdOf(text.font) +
                     std::to_string(static_cast<int>(text.alignment)) + ',' +
                     std::to_string(box.width) + 'x' + std::to_string(box.height);
    auto found = glyphs_.find(id);
    if (found != glyphs_.end()) {
        return found->second;
    }
    std::optional<QRegion> glyphs;
    DirectFace* direct = DirectFor(text.font);
    if (direct != nullptr && text.alignment == tk::Alignment::Left) {
        glyphs = direct->Glyphs(text.text, {box.width, box.height});
    }
    if (!glyphs) {
        // A QImage with a zero side is null and cannot be painted on, hence at least 1 by 1.
        QImage image(std::max(box.width, 1), std::max(box.height, 1),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is read for its mask.
            QPainter painter(&image);
            painter.setFont(ToQFont(text.font, false));
            painter.setPen(Qt::black);
            int align = text.alignment == tk::Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            painter.drawText(image.rect(), align | Qt::AlignTop | Qt::TextSingleLine,
                             ToQString(text.text));
        }
        glyphs = QRegion(QBitmap::fromImage(image.createAlphaMask()));
    }
    return glyphs_.emplace(std::move(id), std::move(*glyphs)).first->second;
}

void LabelText::ScreensChanged() {
    // The choice of a face depends on the device pixel ratio, which no key holds, so old entries
    // would outlive a change of scale. References handed out by Glyphs end here.
    faces_.clear();
    sizes_.clear();
    glyphs_.clear();
}

}  // namespace zumetra::qt
