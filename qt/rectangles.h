#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

namespace zumetra::qt {

// The outlines of the ruler's surface are heaps of rectangles, overlapping or apart, which
// become a region once.

// The union of any rectangles, overlapping or apart, made in one sweep from the top: the same
// region as uniting them one by one, without building every region in between.
QRegion UnionOf(std::vector<QRect> rects);

// The heap less the hole: only the rectangles the hole touches are cut, each giving way to
// what is left of it.
void CutOut(std::vector<QRect>& rects, const std::vector<QRect>& hole);

// The ring of the given width just inside a rectangle, as up to four rectangles; a width of
// half the rectangle or more fills it.
void AddRing(const QRect& rect, int width, std::vector<QRect>& rects);

}  // namespace zumetra::qt
