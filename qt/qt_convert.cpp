/*
 * Converts the toolkit's fonts and icons into Qt's types and finds the primary monitor's corner.
 */
#include "qt/qt_convert.h"

#include <QGuiApplication>
#include <QScreen>

namespace zumetra::qt {

QFont ToQFont(const tk::Font& font, bool antialiased) {
    QFont result;
    QStringList families;
    if (!font.Name.empty()) {
        families << ToQString(font.Name);
    }
    // Comes last, so it serves where the named family is lacking, and alone when the font has no
    // name.
    families << kUiFamily;
    result.setFamilies(families);
    result.setPointSizeF(font.Size);
    result.setBold(font.Bold);
    result.setStyleStrategy(antialiased ? QFont::PreferDefault : QFont::NoAntialias);
    return result;
}

QImage ToQImage(const tk::Icon& icon) {
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            // Pixels lie row by row: in an icon 16 wide, x 3 and y 2 give index 35.
            image.setPixel(x, y, icon.pixels[static_cast<std::size_t>(y * icon.width + x)]);
        }
    }
    return image;
}

QPoint DesktopOrigin() {
    return QGuiApplication::primaryScreen()->geometry().topLeft();
}

}  // namespace zumetra::qt
