#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "model/ruler_layout.h"

namespace zumetra::model {

// Twips in an inch; a pixel measures 1440 / DPI twips.
inline constexpr float kTwipsPerInch = 1440;
// The DPI a monitor has when the window system cannot say.
inline constexpr int kDefaultDpi = 96;
// The logical DPIs a monitor can have: half to ten times the ordinary screen's, past the largest
// scale Windows offers (480). Any other that a window system passes on (an Xft.dpi or QT_FONT_DPI
// typed wrong, Wine's LogPixels) is a mistake: laid out at it, the ruler would cover the whole
// screen or shrink to nothing, and its saved place would no longer be found on any monitor.
inline constexpr int kLowestDpi = 48;
inline constexpr int kHighestDpi = 960;
bool IsUsableDpi(double dpi);

// How many twips one pixel of a monitor with that logical DPI measures, the default DPI's for
// one that is not usable; and back.
float TwipsPerPixelAt(int dpi);
int DpiAt(float twipsPerPixel);

// A monitor as the window system reports it: its pixels, counted from the primary monitor's
// top-left corner, and how many twips one of them measures.
struct Monitor {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    float twipsPerPixel = 15;
    bool operator==(const Monitor&) const = default;
};

// The monitors, the primary one first.
using Monitors = std::vector<Monitor>;

// The monitors as a window system lists them, in its own coordinates: the primary one, at
// index primary, moved first, and every one counted from its top-left corner.
Monitors FromPrimaryCorner(Monitors listed, std::size_t primary);

// The monitors as a window system lists them, in its own coordinates, each that ends a few
// pixels short of the screen's right or bottom edge reaching it: XWayland gives its monitors
// modes a multiple of 8 pixels wide, so that at a fractional scale the screen it reports is up
// to 7 pixels wider than its monitor, and a ruler covering only the monitor would leave a strip
// bare and sit off the screen's corner.
Monitors ReachingScreenEdges(Monitors listed, int screenWidth, int screenHeight);

// A point of the desktop in pixels from the primary monitor's top-left corner. Double, so that
// any place a settings file can hold converts without overflow, however absurd.
struct DesktopPoint {
    double x = 0;
    double y = 0;
};

// Where the origin of a ruler window shows: the window placed at left, top (screen twips, one
// pixel measuring screenTwipsPerPixel) and the origin inside it at its own scale. Each part is
// rounded to whole pixels as the window and its controls are.
DesktopPoint OriginOnDesktop(float left, float top, Origin origin, float screenTwipsPerPixel,
                             float twipsPerPixel);

// The first monitor that holds the whole origin square whose top-left corner is at origin, the
// square measured in that monitor's own pixels; none when no monitor does.
std::optional<std::size_t> MonitorHoldingSquare(DesktopPoint origin, const Monitors& monitors);

// Whether some pixel of that origin square lies on some monitor.
bool SquareTouchesAMonitor(DesktopPoint origin, const Monitors& monitors);

// The first monitor under a point; none when the point is off every monitor.
std::optional<std::size_t> MonitorAt(DesktopPoint point, const Monitors& monitors);

// The origin of a ruler that takes another scale: it keeps its pixel inside the window, so the
// ruler stays where it is on the screen and only its twips change size.
Origin RescaledOrigin(Origin origin, float fromTwipsPerPixel, float toTwipsPerPixel);

}  // namespace zumetra::model
