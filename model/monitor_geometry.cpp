/*
 * Turns twips into whole pixels and finds which monitor a ruler's origin square or a point falls
 * on. The functions keep no state: lists of monitors come in by value or reference and corrected
 * copies go out. ReachingScreenEdges compares with the screen's far edges in the window system's
 * own coordinates, so it belongs before FromPrimaryCorner, which shifts them. The lookups expect
 * the shifted list and take the first match, which favours the primary monitor where monitors
 * overlap.
 */
#include "model/monitor_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zumetra::model {
namespace {

// Divided and rounded as the platforms turn twips into pixels, in single precision with halves
// away from zero; held as a double, which no quotient overflows.
double PixelsOf(float twips, float twipsPerPixel) {
    return std::round(static_cast<double>(twips / twipsPerPixel));
}

// Edges are inclusive: on a monitor 1920 wide at 0, a 20-pixel square fits at 1900 but not at
// 1901. The sums are made in double so that they cannot overflow an int.
bool Holds(const Monitor& monitor, double left, double top, double width, double height) {
    return left >= monitor.left && top >= monitor.top &&
           left + width <= static_cast<double>(monitor.left) + monitor.width &&
           top + height <= static_cast<double>(monitor.top) + monitor.height;
}

}  // namespace

// NaN fails both comparisons and so counts as unusable.
bool IsUsableDpi(double dpi) {
    return dpi >= kLowestDpi && dpi <= kHighestDpi;
}

float TwipsPerPixelAt(int dpi) {
    // 96 gives 15 twips and 144 gives 10; a DPI of 0 falls back to 96, so there is no division by
    // zero.
    return kTwipsPerInch / static_cast<float>(IsUsableDpi(dpi) ? dpi : kDefaultDpi);
}

int DpiAt(float twipsPerPixel) {
    return static_cast<int>(std::lround(kTwipsPerInch / twipsPerPixel));
}

DesktopPoint OriginOnDesktop(float left, float top, Origin origin, float screenTwipsPerPixel,
                             float twipsPerPixel) {
    // Rounded apart, then added: at 15 twips a pixel, 22 and 22 give 1 + 1 = 2, where their sum of
    // 44 would give 3.
    return {PixelsOf(left, screenTwipsPerPixel) + PixelsOf(origin.OriginX, twipsPerPixel),
            PixelsOf(top, screenTwipsPerPixel) + PixelsOf(origin.OriginY, twipsPerPixel)};
}

std::optional<std::size_t> MonitorHoldingSquare(DesktopPoint origin, const Monitors& monitors) {
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        // Measured anew for each monitor: 300 twips are 20 pixels at 15 twips each, but 30 at 10.
        double side = PixelsOf(kOriginSquare, monitors[i].twipsPerPixel);
        if (Holds(monitors[i], origin.x, origin.y, side, side)) {
            return i;
        }
    }
    return std::nullopt;
}

bool SquareTouchesAMonitor(DesktopPoint origin, const Monitors& monitors) {
    for (const Monitor& monitor : monitors) {
        double side = PixelsOf(kOriginSquare, monitor.twipsPerPixel);
        // Strict comparisons, so a square that merely abuts an edge does not touch: with a side of
        // 20, an x of -20 misses a monitor starting at 0.
        if (origin.x < static_cast<double>(monitor.left) + monitor.width &&
            origin.x + side > monitor.left &&
            origin.y < static_cast<double>(monitor.top) + monitor.height &&
            origin.y + side > monitor.top) {
            return true;
        }
    }
    return false;
}

std::optional<std::size_t> MonitorAt(DesktopPoint point, const Monitors& monitors) {
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (Holds(monitors[i], point.x, point.y, 1, 1)) {
            return i;
        }
    }
    return std::nullopt;
}

Monitors FromPrimaryCorner(Monitors listed, std::size_t primary) {
    // Also catches an empty list, which has no front to read below.
    if (primary >= listed.size()) {
        return listed;
    }
    // Moves one entry and keeps the order of the rest: A, B, C with primary 2 becomes C, A, B.
    std::rotate(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(primary),
                listed.begin() + static_cast<std::ptrdiff_t>(primary) + 1);
    // Copied first, since the loop's first pass sets the primary's own corner to 0.
    const int left = listed.front().left;
    const int top = listed.front().top;
    for (Monitor& monitor : listed) {
        monitor.left -= left;
        monitor.top -= top;
    }
    return listed;
}

Monitors ReachingScreenEdges(Monitors listed, int screenWidth, int screenHeight) {
    constexpr int kModeStep = 8;
    auto reach = [](int start, int& length, int edge) {
        int shortBy = edge - (start + length);
        // Only gaps of 1 to 7 pixels are closed: 1912 grows to an edge at 1917, while a gap of 8
        // or an overshoot stays.
        if (shortBy > 0 && shortBy < kModeStep) {
            length += shortBy;
        }
    };
    for (Monitor& monitor : listed) {
        reach(monitor.left, monitor.width, screenWidth);
        reach(monitor.top, monitor.height, screenHeight);
    }
    return listed;
}

Origin RescaledOrigin(Origin origin, float fromTwipsPerPixel, float toTwipsPerPixel) {
    auto rescaled = [&](float twips) {
        // Goes through whole pixels: 1000 twips at 15 round to 67 pixels, which are 670 twips at
        // 10.
        return static_cast<float>(PixelsOf(twips, fromTwipsPerPixel) * toTwipsPerPixel);
    };
    return {rescaled(origin.OriginX), rescaled(origin.OriginY)};
}

}  // namespace zumetra::model
