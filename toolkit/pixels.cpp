/*
 * Turns twips into device pixels for lines, boxes, labels and pictures, and supplies the rectangle
 * arithmetic and the DPI check that layout rests on. Boxes are placed by adding up their
 * containers' offsets; labels and pictures start from that box and replace its size when they size
 * themselves.
 */
#include "toolkit/pixels.h"

#include <algorithm>
#include <cstdio>

#include "model/monitor_geometry.h"
#include "toolkit/form.h"

namespace zumetra::tk {

double UsableDpi(double reported) {
    if (model::IsUsableDpi(reported)) {
        return reported;
    }
    // Asked on every layout: one line for each value, not one for each question.
    static double said = 0;
    if (reported != said) {
        said = reported;
        std::fprintf(stderr,
                     "zumetra: the screen's DPI of %g is unusable (%d to %d are); %d is used\n",
                     reported, model::kLowestDpi, model::kHighestDpi, model::kDefaultDpi);
    }
    return model::kDefaultDpi;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    // Callers grow a box from an empty one at 0, 0; without this test the result would always
    // stretch to that corner.
    if (a.IsEmpty()) {
        return b;
    }
    if (b.IsEmpty()) {
        return a;
    }
    int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    int right = std::max(a.left + a.width, b.left + b.width);
    int bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    int right = std::min(a.left + a.width, b.left + b.width);
    int bottom = std::min(a.top + a.height, b.top + b.height);
    // Rectangles that only touch share no pixel, hence the equality.
    if (right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

PixelRect CoveredBox(const PixelRect& drawn, const PixelRect& form) {
    PixelRect box = Intersection(drawn, form);
    return box.IsEmpty() ? form : box;
}

PixelRect Pixels::Of(const Line& line) const {
    int x1 = FromTwips(line.X1), y1 = FromTwips(line.Y1);
    int x2 = FromTwips(line.X2), y2 = FromTwips(line.Y2);
    int across = std::max<int>(1, line.BorderWidth);
    // An even width puts its extra pixel below or to the right: at y1 = 10, a width of 3 covers
    // rows 9 to 11 and a width of 4 rows 9 to 12.
    int before = (across - 1) / 2;
    // Compared after rounding, so ends that differ by less than a pixel can still make a
    // horizontal line. Every other line is drawn as vertical at x1.
    if (y1 == y2) {
        int left = std::min(x1, x2);
        return {left, y1 - before, std::max(1, std::abs(x2 - x1)), across};
    }
    int top = std::min(y1, y2);
    return {x1 - before, top, across, std::max(1, std::abs(y2 - y1))};
}

PixelRect Pixels::Of(const BoxControl& control) const {
    float left = control.Left, top = control.Top;
    // Offsets are summed in twips and rounded once, so nesting adds no rounding error.
    for (const BoxControl* c = control.Container; c != nullptr; c = c->Container) {
        left += c->Left;
        top += c->Top;
    }
    int x = FromTwips(left), y = FromTwips(top);
    // The size is the distance between rounded edges, so neighbours meet without a gap. At 15
    // twips per pixel, Left 20 and Width 20 give edges 1 and 3, so 2 pixels, where rounding the
    // width alone would give 1.
    return {x, y, FromTwips(left + control.Width) - x, FromTwips(top + control.Height) - y};
}

PixelRect Pixels::Of(const Label& label) const {
    // The cast picks the BoxControl overload; without it this function would call itself without
    // end.
    PixelRect box = Of(static_cast<const BoxControl&>(label));
    if (label.AutoSize) {
        PixelSize size =
            label.Parent().Platform().MeasureText(label.Font, label.Caption, twipsPerPixel_);
        box.width = size.width;
        box.height = size.height;
    }
    return box;
}

PixelRect Pixels::Of(const PictureBox& box) const {
    PixelRect rect = Of(static_cast<const BoxControl&>(box));
    if (box.AutoSize && box.Picture != nullptr) {
        rect = PictureOf(box);
    }
    return rect;
}

// A picture's pixels are those of a 96-DPI screen: it keeps its length at any scale.
PixelRect Pixels::PictureOf(const PictureBox& box) const {
    PixelRect rect = Of(static_cast<const BoxControl&>(box));
    if (box.Picture != nullptr) {
        // At 15 twips per pixel a picture 32 pixels wide is 480 twips long, which on a form of 7.5
        // twips per pixel covers 64 pixels.
        float twips = model::TwipsPerPixelAt(model::kDefaultDpi);
        rect.width = FromTwips(static_cast<float>(box.Picture->width) * twips);
        rect.height = FromTwips(static_cast<float>(box.Picture->height) * twips);
    }
    return rect;
}

}  // namespace zumetra::tk
