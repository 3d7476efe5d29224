/*
 * Checks the arithmetic between a bar's positions, counted from 0 at the left end, and its values,
 * which may fall or rise, and then where each scroll request sends the bar.
 */
#include "toolkit/scroll_mapping.h"

#include <gtest/gtest.h>

namespace zumetra::tk {
namespace {

// The ruler's bar: 300 at the left end, 10 at the right.
constexpr ScrollMapping kRuler{300, 10};

TEST(ScrollMappingTest, MinStandsAtTheLeftEndWhicheverWayTheRangeRuns) {
    EXPECT_EQ(kRuler.Span(), 290);
    EXPECT_EQ(kRuler.PositionOf(300), 0);
    EXPECT_EQ(kRuler.PositionOf(10), 290);
    // 300 - 75 = 225: on a falling range the position grows as the value shrinks.
    EXPECT_EQ(kRuler.PositionOf(75), 225);
    EXPECT_EQ(kRuler.ValueAt(225), 75);

    constexpr ScrollMapping rising{10, 300};
    EXPECT_EQ(rising.PositionOf(10), 0);
    EXPECT_EQ(rising.ValueAt(290), 300);
}

TEST(ScrollMappingTest, PositionsBeyondTheEndsGiveTheEndValues) {
    EXPECT_EQ(kRuler.ValueAt(-1), 300);
    EXPECT_EQ(kRuler.ValueAt(291), 10);
}

TEST(ScrollTargetTest, EachRequestMovesByItsStepAndTheThumbOnlyWhenReleased) {
    struct Case {
        ScrollRequest request;
        std::optional<int> target;
    };
    const Case cases[] = {
        {ScrollRequest::LineLeft, 99},
        {ScrollRequest::LineRight, 101},
        {ScrollRequest::PageLeft, 95},
        {ScrollRequest::PageRight, 105},
        {ScrollRequest::ThumbPosition, 42},
        {ScrollRequest::ThumbTrack, std::nullopt},
        {ScrollRequest::Left, 0},
        {ScrollRequest::Right, 290},
        {ScrollRequest::EndScroll, std::nullopt},
    };
    for (const Case& c : cases) {
        // From position 100, with the thumb at 42, a line step of 1, a page step of 5 and a span
        // of 290: PageLeft gives 100 - 5 = 95.
        EXPECT_EQ(ScrollTarget(c.request, 100, 42, 1, 5, 290), c.target)
            << "request " << static_cast<int>(c.request);
    }
}

TEST(ScrollTargetTest, AnArrowAtTheLeftEndOfTheRulerKeepsTheWidestSpacing) {
    // The value 300 is position 0, and a step left of it must not leave the range, whichever of
    // the two functions holds it back.
    std::optional<int> target =
        ScrollTarget(ScrollRequest::LineLeft, kRuler.PositionOf(300), 0, 1, 1, kRuler.Span());
    ASSERT_TRUE(target);
    EXPECT_EQ(kRuler.ValueAt(*target), 300);
}

}  // namespace
}  // namespace zumetra::tk
