#pragma once

#include <QWidget>

class QRegion;

namespace zumetra::qt {

// Gives a native X11 window the outline of the region, bypassing Qt's mask: Qt clips each
// flush of a masked window to its mask and sends one image request per rectangle of it,
// hundreds for the ruler at every change. Unmasked, a flush is one request, which the
// server clips to the outline itself. An empty region takes the outline away.
void SetX11Shape(WId window, const QRegion& region);
// The same for the part of the window that takes clicks, which is never more than its outline.
// An empty region makes it the whole outline again.
void SetX11InputShape(WId window, const QRegion& region);

}  // namespace zumetra::qt
