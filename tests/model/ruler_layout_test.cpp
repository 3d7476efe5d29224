/*
 * Checks where the ruler's ticks and labels fall for a given origin and spacing, and which scales
 * a stored text makes visible. Each layout test but the first builds a Layout, which runs
 * RulerLayout once, and then reads ticks and labels back by index. Ticks 0 to 100 step left from
 * the origin; ticks 181 down to 101 step up from it, so there tick n is step 181 - n. Coordinates
 * are compared exactly, with no tolerance.
 */
#include "model/ruler_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace zumetra::model {
namespace {

// A screen of 1024 x 768 pixels at 15 twips per pixel.
constexpr Origin kOrigin{14660, 10820};

// The places Form1 gives its lines and labels at one origin and spacing.
struct Layout {
    // The geometry is worked out once here; the accessors only copy entries out of it, so one
    // Layout can serve a whole loop.
    Layout(Origin origin, std::int16_t spacing) : geometry(RulerLayout(origin, spacing)) {}
    RulerGeometry geometry;
    TickSegment Line1(int n) const { return geometry.Line1.at(n); }
    LabelPlace Label1(int k) const { return geometry.Label1.at(k); }
    LabelPlace Label2(int k) const { return geometry.Label2.at(k); }
};

// 1024 x 768 pixels at 15 twips make 15360 x 11520, and 700 off each gives the same point as
// kOrigin.
TEST(RulerLayoutTest, OriginLiesSevenHundredTwipsInFromTheRightAndBottomEdges) {
    Origin origin = OriginFor(15360, 11520);
    EXPECT_EQ(origin.OriginX, 14660);
    EXPECT_EQ(origin.OriginY, 10820);
}

TEST(RulerLayoutTest, WorkedExampleAtSpacing75) {
    const Layout layout{kOrigin, 75};

    // A tick's length depends on its step: 300 twips at multiples of ten, 220 at the other
    // multiples of five, 120 elsewhere. Line1(95) starts at 14660 - 95 * 75 = 7535 and ends 220
    // lower, at 11040. Line1(176) is step 5, so it lies 375 above the origin, at 10445.
    EXPECT_EQ(layout.Line1(100), (TickSegment{7160, 10820, 7160, 11120}));
    EXPECT_EQ(layout.Line1(95), (TickSegment{7535, 10820, 7535, 11040}));
    EXPECT_EQ(layout.Line1(91), (TickSegment{7835, 10820, 7835, 10940}));
    EXPECT_EQ(layout.Line1(0), (TickSegment{14660, 10820, 14660, 11120}));
    EXPECT_EQ(layout.Line1(181), (TickSegment{14660, 10820, 14960, 10820}));
    EXPECT_EQ(layout.Line1(176), (TickSegment{14660, 10445, 14880, 10445}));
    EXPECT_EQ(layout.Line1(101), (TickSegment{14660, 4820, 14960, 4820}));

    EXPECT_EQ(layout.Label1(10), (LabelPlace{7130, 11150, "10"}));
    EXPECT_EQ(layout.Label1(0), (LabelPlace{14630, 11150, "0"}));
    EXPECT_EQ(layout.Label2(0), (LabelPlace{14990, 10780, "0"}));
    EXPECT_EQ(layout.Label2(8), (LabelPlace{14990, 4780, "8"}));
}

TEST(RulerLayoutTest, EveryTickStepsOneSpacingFromItsNeighbourAtBothEndsOfTheRange) {
    for (std::int16_t spacing : {std::int16_t{10}, std::int16_t{300}}) {
        SCOPED_TRACE(spacing);
        const Layout layout{kOrigin, spacing};
        for (int n = 0; n <= 100; ++n) {
            // The product is computed as an int and is at most 30000, so the expected value is a
            // whole number that a float holds exactly.
            EXPECT_EQ(layout.Line1(n).x1, kOrigin.OriginX - spacing * n) << n;
            EXPECT_EQ(layout.Line1(n).x2, layout.Line1(n).x1) << n;
            EXPECT_EQ(layout.Line1(n).y1, kOrigin.OriginY) << n;
        }
        for (int n = 101; n <= 181; ++n) {
            EXPECT_EQ(layout.Line1(n).y1, kOrigin.OriginY - spacing * (181 - n)) << n;
            EXPECT_EQ(layout.Line1(n).y2, layout.Line1(n).y1) << n;
            EXPECT_EQ(layout.Line1(n).x1, kOrigin.OriginX) << n;
        }
    }
}

TEST(RulerLayoutTest, ScalesSpanTheirLengthAtTheExtremeSpacings) {
    const Layout narrow{kOrigin, 10};
    EXPECT_EQ(kOrigin.OriginX - narrow.Line1(100).x1, 1000);
    EXPECT_EQ(kOrigin.OriginY - narrow.Line1(101).y1, 800);

    // 30000 and 24000 twips: the products still fit a 16-bit integer and land exactly.
    const Layout wide{kOrigin, 300};
    // Both results are negative, -15340 and -13180: a wide scale runs on past the zero of the
    // coordinates and is not clipped there.
    EXPECT_EQ(wide.Line1(100).x1, 14660 - 30000);
    EXPECT_EQ(wide.Line1(101).y1, 10820 - 24000);
    EXPECT_EQ(wide.Label1(10).left, 14660 - 30000 - 30);
    EXPECT_EQ(wide.Label2(8).top, 10820 - 24000 - 40);
}

TEST(RulerLayoutTest, TickClassesByStepOnBothScales) {
    struct Case {
        int line;
        float length;
    };
    // Lines n and 181 - n are the same step on the two scales, so 5 pairs with 176 and 95 with
    // step 75 at 106. The ends are 100 and 101, steps 100 and 80.
    const Case cases[] = {
        {0, 300},  {181, 300},  // both on the origin
        {10, 300}, {171, 300}, {100, 300}, {101, 300}, {5, 220},  {176, 220},
        {95, 220}, {106, 220}, {1, 120},   {180, 120}, {99, 120}, {102, 120},
    };
    const Layout layout{kOrigin, 75};
    for (const Case& c : cases) {
        // Line1 returns by value; binding the result to a const reference keeps the copy alive
        // until the end of the loop body.
        const TickSegment& tick = layout.Line1(c.line);
        // Ticks up to 100 extend downwards and the rest to the right, so the length is read from a
        // different axis on each side of that index.
        float length = c.line <= 100 ? tick.y2 - tick.y1 : tick.x2 - tick.x1;
        EXPECT_EQ(length, c.length) << "Line1(" << c.line << ")";
    }
    EXPECT_EQ(layout.Line1(0).x1, layout.Line1(181).x1);
    EXPECT_EQ(layout.Line1(0).y1, layout.Line1(181).y1);
}

TEST(RulerLayoutTest, EveryLabelSitsOnItsTickAndShowsItsNumber) {
    for (std::int16_t spacing : {std::int16_t{10}, std::int16_t{75}, std::int16_t{300}}) {
        SCOPED_TRACE(spacing);
        const Layout layout{kOrigin, spacing};
        for (int k = 0; k <= 10; ++k) {
            const TickSegment& tick = layout.Line1(10 * k);
            // The offsets are taken from the tick's start and do not grow with the spacing. The
            // 330 clears the 300-twip tick by 30.
            EXPECT_EQ(layout.Label1(k),
                      (LabelPlace{tick.x1 - 30, tick.y1 + 330, std::to_string(k)}));
        }
        for (int k = 0; k <= 8; ++k) {
            const TickSegment& tick = layout.Line1(181 - 10 * k);
            EXPECT_EQ(layout.Label2(k),
                      (LabelPlace{tick.x1 + 330, tick.y1 - 40, std::to_string(k)}));
        }
    }
}

TEST(RulerLayoutTest, FractionalOriginsAreCombinedInSinglePrecision) {
    // At 13.0909... twips per pixel the origin is not whole; each coordinate is one float
    // operation on it, so the ticks keep its fraction and do not drift.
    Origin origin = OriginFor(13405.0909f, 10053.8181f);
    const Layout layout{origin, 75};
    EXPECT_EQ(layout.Line1(100).x1, origin.OriginX - 7500.0f);
    EXPECT_EQ(layout.Line1(101).y1, origin.OriginY - 6000.0f);
    // The additions run left to right, as two separate roundings. Folding them into one -7530.0f
    // could round differently, and the comparison is exact.
    EXPECT_EQ(layout.Label1(10).left, origin.OriginX - 7500.0f + -30.0f);
    EXPECT_EQ(layout.Label2(8).top, origin.OriginY - 6000.0f + -40.0f);
}

TEST(ScaleVisibilityTest, OnlyTheThreeExactTextsShowAScale) {
    struct Case {
        RulerValue bdType;
        ScaleVisibility visible;
    };
    // The first flag goes with "yoko" and the second with "tate". Case and stray spaces count, and
    // an empty value hides both scales just as the empty text does.
    const Case cases[] = {
        {"both", {true, true}},       {"yoko", {true, false}},  {"tate", {false, true}},
        {"Both", {false, false}},     {"YOKO", {false, false}}, {"yoko ", {false, false}},
        {" tate", {false, false}},    {"", {false, false}},     {RulerValue(), {false, false}},
        {"bothyoko", {false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VisibilityFor(c.bdType), c.visible) << '"' << c.bdType.ToText() << '"';
    }
}

}  // namespace
}  // namespace zumetra::model
