#include "model/monitor_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zumetra::model {
namespace {

// The origin of a 1024 x 768 ruler window at 96 DPI: 977, 721 pixels into the window.
constexpr Origin kOrigin{14660, 10820};

// Two monitors on one framebuffer, the primary on the right, and a 144-DPI one beyond it.
const Monitors kPrimaryOnTheRight{
    {0, 0, 1024, 768, 15},
    {-1024, 0, 1024, 768, 15},
    {1024, -200, 1536, 864, 10},
};

TEST(MonitorGeometryTest, TwipsPerPixelFollowTheLogicalDpi) {
    struct Case {
        int dpi;
        float twips;
    };
    for (Case c : {Case{96, 15}, Case{120, 12}, Case{144, 10}, Case{168, 1440.0f / 168},
                   Case{192, 7.5f}, Case{240, 6}, Case{288, 5}, Case{72, 20},
                   // A window system that cannot say gets the ordinary screen.
                   Case{0, 15}, Case{-1, 15}}) {
        EXPECT_FLOAT_EQ(TwipsPerPixelAt(c.dpi), c.twips) << c.dpi;
        EXPECT_EQ(DpiAt(c.twips), c.dpi > 0 ? c.dpi : 96) << c.dpi;
    }
}

TEST(MonitorGeometryTest, ADpiOutsideTheUsableRangeLaysOutAsTheOrdinaryScreen) {
    for (int dpi : {48, 960}) {
        EXPECT_TRUE(IsUsableDpi(dpi)) << dpi;
        EXPECT_FLOAT_EQ(TwipsPerPixelAt(dpi), 1440.0f / static_cast<float>(dpi)) << dpi;
    }
    for (int dpi : {47, 961, 2000, 10000, 100000, 2147483647}) {
        EXPECT_FALSE(IsUsableDpi(dpi)) << dpi;
        EXPECT_FLOAT_EQ(TwipsPerPixelAt(dpi), 15) << dpi;
    }
    EXPECT_FALSE(IsUsableDpi(std::nan("")));
    EXPECT_FALSE(IsUsableDpi(47.9));
}

TEST(MonitorGeometryTest, OriginShowsWherePlaceAndOriginRoundToWholePixels) {
    struct Case {
        float left, top;
        Origin origin;
        float screenTwips, twips;
        DesktopPoint expected;
    };
    for (Case c : {
             Case{0, 0, kOrigin, 15, 15, {977, 721}},
             Case{-1200, -450, kOrigin, 15, 15, {897, 691}},
             Case{-15368, 7, kOrigin, 15, 15, {-48, 721}},
             // On a 144-DPI monitor the origin keeps its pixel in the window.
             Case{15000, 0, {9770, 7210}, 15, 10, {1977, 721}},
         }) {
        DesktopPoint at = OriginOnDesktop(c.left, c.top, c.origin, c.screenTwips, c.twips);
        EXPECT_EQ(at.x, c.expected.x) << c.left;
        EXPECT_EQ(at.y, c.expected.y) << c.top;
    }
}

TEST(MonitorGeometryTest, TheSquareMustLieWhollyOnOneMonitor) {
    struct Case {
        const char* what;
        DesktopPoint origin;
        std::optional<std::size_t> monitor;
    };
    for (const Case& c : {
             Case{"the default place", {977, 721}, 0},
             Case{"on the left-hand monitor", {-100, 300}, 1},
             Case{"at the primary's top-left corner", {0, 0}, 0},
             Case{"touching the primary's right edge", {1004, 748}, 0},
             Case{"one pixel over the bottom edge", {500, 749}, std::nullopt},
             Case{"one pixel over the top edge", {500, -1}, std::nullopt},
             Case{"straddling two monitors", {-10, 300}, std::nullopt},
             // 30 pixels at 144 DPI, where 20 would still fit.
             Case{"touching the 144-DPI monitor's right edge", {2530, 634}, 2},
             Case{"one pixel over it", {2531, 634}, std::nullopt},
             Case{"above the primary, beside the high one", {500, -100}, std::nullopt},
             Case{"on a monitor since unplugged", {2977, 721}, std::nullopt},
             Case{"far up and left", {-2666, -2666}, std::nullopt},
         }) {
        EXPECT_EQ(MonitorHoldingSquare(c.origin, kPrimaryOnTheRight), c.monitor) << c.what;
    }
    EXPECT_EQ(MonitorHoldingSquare({977, 721}, {}), std::nullopt) << "no monitor at all";
}

TEST(MonitorGeometryTest, ASquareTouchesAMonitorWithAnyOfItsPixels) {
    struct Case {
        const char* what;
        DesktopPoint origin;
        bool touches;
    };
    for (const Case& c : {
             Case{"straddling two monitors", {-10, 300}, true},
             Case{"its last pixel column on the left-hand monitor", {-1043, 300}, true},
             Case{"just left of every monitor", {-1044, 300}, false},
             Case{"its last row on the primary", {500, -19}, true},
             Case{"just above it", {500, -20}, false},
             Case{"its first pixel on the 144-DPI monitor's corner", {2559, 663}, true},
             Case{"on a monitor since unplugged", {2977, 721}, false},
         }) {
        EXPECT_EQ(SquareTouchesAMonitor(c.origin, kPrimaryOnTheRight), c.touches) << c.what;
    }
}

TEST(MonitorGeometryTest, AbsurdPlacesConvertAndLieOnNoMonitor) {
    float huge = std::numeric_limits<float>::max();
    for (float place : {huge, -huge}) {
        DesktopPoint at = OriginOnDesktop(place, place, kOrigin, 15, 15);
        EXPECT_TRUE(std::isfinite(at.x)) << place;
        EXPECT_EQ(MonitorHoldingSquare(at, kPrimaryOnTheRight), std::nullopt) << place;
        EXPECT_FALSE(SquareTouchesAMonitor(at, kPrimaryOnTheRight)) << place;
        EXPECT_EQ(MonitorAt(at, kPrimaryOnTheRight), std::nullopt) << place;
    }
    // A pixel smaller than a twip overflows single precision on the way.
    DesktopPoint overflowed = OriginOnDesktop(huge, huge, kOrigin, 0.5f, 0.5f);
    EXPECT_EQ(MonitorHoldingSquare(overflowed, kPrimaryOnTheRight), std::nullopt);
}

// The same three monitors as a framebuffer lists them: the left-hand one at its origin, the
// primary one second.
TEST(MonitorGeometryTest, ListedMonitorsCountFromThePrimaryOnesCorner) {
    const Monitors listed{
        {0, 200, 1024, 768, 15},
        {1024, 200, 1024, 768, 15},
        {2048, 0, 1536, 864, 10},
    };
    EXPECT_EQ(FromPrimaryCorner(listed, 1), kPrimaryOnTheRight);
    EXPECT_EQ(FromPrimaryCorner(listed, 0).front(), (Monitor{0, 0, 1024, 768, 15}));
    EXPECT_TRUE(FromPrimaryCorner({}, 0).empty());
}

TEST(MonitorGeometryTest, AMonitorAFewPixelsShortOfTheScreensEdgeReachesIt) {
    // XWayland at scale 1.5 on a 1280 x 720 output: a screen of 853 x 480, a monitor 848 wide.
    EXPECT_EQ(ReachingScreenEdges({{0, 0, 848, 480, 15}}, 853, 480),
              (Monitors{{0, 0, 853, 480, 15}}));
    // Two side by side: only the one at the edge, and only by less than a mode's step of 8.
    EXPECT_EQ(ReachingScreenEdges({{0, 0, 848, 477, 15}, {848, 0, 1016, 768, 10}}, 1871, 768),
              (Monitors{{0, 0, 848, 477, 15}, {848, 0, 1023, 768, 10}}));
    EXPECT_EQ(ReachingScreenEdges({{0, 0, 1016, 760, 15}}, 1024, 768),
              (Monitors{{0, 0, 1016, 760, 15}}));
    // A monitor reaching past the edge, or at it, stays as it is.
    EXPECT_EQ(ReachingScreenEdges({{0, 0, 1024, 768, 15}}, 1020, 768),
              (Monitors{{0, 0, 1024, 768, 15}}));
}

TEST(MonitorGeometryTest, APointBelongsToTheMonitorItFallsOn) {
    EXPECT_EQ(MonitorAt({0, 0}, kPrimaryOnTheRight), 0u);
    EXPECT_EQ(MonitorAt({-1, 0}, kPrimaryOnTheRight), 1u);
    EXPECT_EQ(MonitorAt({1023, 767}, kPrimaryOnTheRight), 0u);
    EXPECT_EQ(MonitorAt({1024, 663}, kPrimaryOnTheRight), 2u);
    EXPECT_EQ(MonitorAt({1024, 664}, kPrimaryOnTheRight), std::nullopt);
    EXPECT_EQ(MonitorAt({-1025, 0}, kPrimaryOnTheRight), std::nullopt);
}

TEST(MonitorGeometryTest, ARescaledOriginKeepsItsPixelAtEveryDpi) {
    for (int dpi : {72, 96, 120, 144, 168, 192, 240, 288}) {
        float to = TwipsPerPixelAt(dpi);
        Origin rescaled = RescaledOrigin(kOrigin, 15, to);
        EXPECT_EQ(std::lround(rescaled.OriginX / to), 977) << dpi;
        EXPECT_EQ(std::lround(rescaled.OriginY / to), 721) << dpi;
    }
    Origin high = RescaledOrigin(kOrigin, 15, 10);
    EXPECT_EQ(high.OriginX, 9770);
    EXPECT_EQ(high.OriginY, 7210);
}

}  // namespace
}  // namespace zumetra::model
