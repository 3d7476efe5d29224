#pragma once

#include <cmath>

#include "toolkit/controls.h"

namespace zumetra::tk {

struct PixelPoint {
    int x = 0;
    int y = 0;
};

// A rectangle of device pixels in a form's client area.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool Contains(int x, int y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// The smallest rectangle holding both; an empty one holds nothing.
PixelRect Union(const PixelRect& a, const PixelRect& b);
// The pixels both hold; empty when they hold none together.
PixelRect Intersection(const PixelRect& a, const PixelRect& b);
// What a keyed form's native window covers of the form: the box around what it draws, cut to
// the form, as a tick that runs past the form's edge was never shown; the whole form while it
// draws nothing.
PixelRect CoveredBox(const PixelRect& drawn, const PixelRect& form);

// The DPI to lay out with for one a window system reports: itself when it is usable, otherwise
// the default, said on one line of standard error the first time that value is met.
double UsableDpi(double reported);

// Both platforms paint, mask and hit-test from these rectangles, so what is seen and what
// is clickable agree to the pixel.
class Pixels {
  public:
    explicit Pixels(float twipsPerPixel) : twipsPerPixel_(twipsPerPixel) {}

    int FromTwips(float twips) const {
        return static_cast<int>(std::lround(twips / twipsPerPixel_));
    }
    float ToTwips(int pixels) const { return static_cast<float>(pixels) * twipsPerPixel_; }

    // A horizontal or vertical line as the band of pixels it covers: BorderWidth pixels
    // across, centred on the line, from its first end up to (not including) its second.
    // A line of no length still shows one pixel across.
    PixelRect Of(const Line& line) const;
    // A box control, offset by the frame it sits in.
    PixelRect Of(const BoxControl& control) const;
    // A label at the size of its caption when it sizes itself.
    PixelRect Of(const Label& label) const;
    // A picture box at the size of its picture when it sizes itself, scaled from 96 DPI.
    PixelRect Of(const PictureBox& box) const;
    // Where its picture shows: at the box's top-left corner, at the picture's size scaled
    // from 96 DPI.
    PixelRect PictureOf(const PictureBox& box) const;

  private:
    float twipsPerPixel_;
};

}  // namespace zumetra::tk
