/*
 * Finds the size and the covered pixels of captions and remembers both under text keys. Measure
 * and Glyphs each look in their own map first, then ask the face that DirectFor opens for the
 * font, and fall back on Qt drawing into an off-screen image. What a direct face answered is also
 * noted in direct_, which SameAsQt later replays through Qt. If that finds a difference, DrawAsQt
 * drops all stored results, so that the next request for each caption goes to Qt.
 */
#include "qt/label_text.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "qt/qt_convert.h"
#include "toolkit/pixels.h"

namespace zumetra::qt {
namespace {

Q_LOGGING_CATEGORY(labelsLog, "zumetra.labels", QtInfoMsg)

// An image whose fonts take that DPI, as Qt's default for fonts is on screen.
QImage ImageAt(int dpi, tk::PixelSize size) {
    // An image without width or height would be null, and QPainter cannot paint on one, so an
    // empty box still gets one pixel.
    QImage image(std::max(size.width, 1), std::max(size.height, 1),
                 QImage::Format_ARGB32_Premultiplied);
    // Qt stores an image's resolution in dots per metre: 96 dpi becomes 96 / 0.0254, rounded to
    // 3780.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

int LabelText::Dpi() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return static_cast<int>(
        std::lround(tk::UsableDpi(screen == nullptr ? 96 : screen->logicalDotsPerInchY())));
}

// The zero bytes keep the name, the size and the DPI from running into each other, so two
// different fonts cannot share a key.
std::string LabelText::IdOf(const tk::Font& font) {
    return font.Name + '\0' + std::to_string(font.Size) + (font.Bold ? "b" : "") + '\0' +
           std::to_string(Dpi());
}

DirectFace* LabelText::DirectFor(const tk::Font& font) {
    std::string id = IdOf(font);
    auto found = faces_.find(id);
    if (found == faces_.end()) {
        std::unique_ptr<DirectFace> direct;
        // A scaled screen draws text another way.
        if (qGuiApp->devicePixelRatio() == 1.0 && !qtOnly_) {
            // The face found beforehand is handed over to the font it matches; other fonts are
            // looked up through config_.
            direct = found_ && DirectFace::FontOf(found_) == font
                         ? DirectFace::Open(std::move(found_), Dpi(), config_)
                         : DirectFace::Open(font, Dpi(), config_);
        }
        // A null face is stored as well, so a font that must go through Qt is not tried again at
        // each request.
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
    // Only direct results are noted for the comparison, as Qt's own need none.
    if (size) {
        direct_.dpi = Dpi();
        direct_.sizes.emplace_back(font, text, *size);
    } else {
        size = QtSize(font, text, Dpi());
    }
    return sizes_.emplace(std::move(id), *size).first->second;
}

tk::PixelSize LabelText::QtSize(const tk::Font& font, const std::string& text, int dpi) {
    QImage device = ImageAt(dpi, {1, 1});
    // The metrics take their DPI from the device, so one pixel is enough. The height is the
    // font's, whatever the text: an empty caption has width 0 but full height.
    QFontMetrics metrics(ToQFont(font, false), &device);
    return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

QRegion LabelText::QtGlyphs(const tk::PaintItem& text, int dpi) {
    QImage image = ImageAt(dpi, {text.rect.width, text.rect.height});
    {
        // The block ends the painter before the image is read below.
        QPainter painter(&image);
        painter.setFont(ToQFont(text.font, false));
        painter.setPen(Qt::black);
        int align = text.alignment == tk::Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        painter.drawText(image.rect(), align | Qt::AlignTop | Qt::TextSingleLine,
                         ToQString(text.text));
    }
    return QRegion(QBitmap::fromImage(image.createAlphaMask()));
}

const QRegion& LabelText::Glyphs(const tk::PaintItem& text) {
    const tk::PixelRect& box = text.rect;
    // The key holds the box's size but not its position, as the pixels count from its corner: a
    // caption that merely moves finds its earlier region.
    std::string id = text.text + '\0' + IdOf(text.font) +
                     std::to_string(static_cast<int>(text.alignment)) + ',' +
                     std::to_string(box.width) + 'x' + std::to_string(box.height);
    auto found = glyphs_.find(id);
    if (found != glyphs_.end()) {
        return found->second;
    }
    std::optional<QRegion> glyphs;
    DirectFace* direct = DirectFor(text.font);
    // Text aligned otherwise goes through Qt even where the font has a direct face.
    if (direct != nullptr && text.alignment == tk::Alignment::Left) {
        glyphs = direct->Glyphs(text.text, {box.width, box.height});
    }
    if (glyphs) {
        direct_.dpi = Dpi();
        direct_.glyphs.emplace_back(text, *glyphs);
    } else {
        glyphs = QtGlyphs(text, Dpi());
    }
    // References into an unordered_map survive later insertions, so the returned one holds until
    // the map is cleared.
    return glyphs_.emplace(std::move(id), std::move(*glyphs)).first->second;
}

bool LabelText::SameAsQt(const Drawn& drawn) {
    for (const auto& [font, text, size] : drawn.sizes) {
        tk::PixelSize qt = QtSize(font, text, drawn.dpi);
        if (qt.width != size.width || qt.height != size.height) {
            qCInfo(labelsLog) << "Qt measures" << ToQString(text)
                              << "otherwise than the direct face"
                              << "at" << drawn.dpi << "dpi: Qt draws the captions";
            return false;
        }
    }
    for (const auto& [text, glyphs] : drawn.glyphs) {
        // The exclusive-or leaves the pixels that just one of the two drawings covers, so empty
        // means they are identical.
        if (!(QtGlyphs(text, drawn.dpi) ^ glyphs).isEmpty()) {
            qCInfo(labelsLog) << "Qt draws" << ToQString(text.text) << "otherwise than the direct"
                              << "face at" << drawn.dpi << "dpi: Qt draws the captions";
            return false;
        }
    }
    qCDebug(labelsLog) << "the direct face draws" << drawn.glyphs.size() << "captions as Qt does at"
                       << drawn.dpi << "dpi";
    return true;
}

// The flag comes first, so that DirectFor opens no further face. The stored sizes and pixels must
// go too, or captions already known would keep their direct results.
void LabelText::DrawAsQt() {
    qtOnly_ = true;
    CloseFaces();
    ScreensChanged();
}

void LabelText::ScreensChanged() {
    faces_.clear();
    sizes_.clear();
    glyphs_.clear();
    // One DPI stands for all noted results, so those of the old screens must not mix with new
    // ones.
    direct_ = {};
}

}  // namespace zumetra::qt
