#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include "toolkit/color.h"
#include "toolkit/controls.h"
#include "toolkit/icon.h"

namespace zumetra::qt {

// 0x00BBGGRR as a Qt colour. System colours must have been resolved by the platform first.
inline QColor ToQColor(tk::Color c) {
    return QColor(tk::RedOf(c), tk::GreenOf(c), tk::BlueOf(c));
}
inline tk::Color FromQColor(const QColor& c) {
    return tk::Rgb(c.red(), c.green(), c.blue());
}

inline QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

// A Japanese family that is installed with the program's packages. Named explicitly: as a
// mere fallback, Qt measures Japanese captions with the wrong font and cuts them short.
inline const QString kUiFamily = QStringLiteral("IPAPGothic");

// The font of a control. Painted labels sit on a keyed background, where the grey fringe
// of antialiased glyphs would stay visible, so they are drawn without antialiasing.
QFont ToQFont(const tk::Font& font, bool antialiased);

QImage ToQImage(const tk::Icon& icon);

// Where the primary monitor's top-left corner lies on the framebuffer: screen positions count
// from there, wherever RandR puts that monitor.
QPoint DesktopOrigin();

}  // namespace zumetra::qt
