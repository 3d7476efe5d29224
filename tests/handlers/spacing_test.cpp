/*
 * Drives the ruler's scroll bar and checks that the ticks and labels are laid out again from its
 * value, which is the twips between neighbouring ticks. Assigning a new value runs the change
 * handler at once, so the tests read the form straight afterwards. The handler also sets which
 * scales are visible, while colour and thickness stay as chosen.
 */
#include "ruler_fixture.h"

namespace zumetra::testing {
namespace {

class SpacingTest : public RulerTest {
  protected:
    // With both scales shown this gives 182 + 11 + 9 = 202.
    int VisibleCount() {
        int visible = 0;
        for (int n = 0; n < 182; ++n) {
            visible += form1().Line1[n].Visible ? 1 : 0;
        }
        for (int k = 0; k < 11; ++k) {
            visible += form1().Label1[k].Visible ? 1 : 0;
        }
        for (int k = 0; k < 9; ++k) {
            visible += form1().Label2[k].Visible ? 1 : 0;
        }
        return visible;
    }
};

TEST_F(SpacingTest, EndsOfTheScalesFollowTheValue) {
    Start();
    // At 300 the last horizontal tick lies at 14660 - 30000 = -15340, left of the window, and is
    // still placed there.
    for (std::int16_t value : {10, 300, 137}) {
        form1().HScroll1.Value = value;
        EXPECT_EQ(form1().Line1[100].X1, form1().OriginX - 100 * value);
        EXPECT_EQ(form1().Line1[100].X2, form1().OriginX - 100 * value);
        EXPECT_EQ(form1().Line1[101].Y1, form1().OriginY - 80 * value);
        EXPECT_EQ(form1().Label1[10].Left, form1().OriginX - 100 * value - 30);
        EXPECT_EQ(form1().Label2[8].Top, form1().OriginY - 80 * value - 40);
        EXPECT_EQ(form1().Line1[0].X1, form1().OriginX);
        EXPECT_EQ(form1().Line1[181].Y1, form1().OriginY);
    }
}

TEST_F(SpacingTest, ValuesOutsideTheRangeAreHeldAtItsEnds) {
    Start();
    form1().HScroll1.Value = 9;
    EXPECT_EQ(form1().HScroll1.Value, 10);
    form1().HScroll1.Value = 301;
    EXPECT_EQ(form1().HScroll1.Value, 300);
}

TEST_F(SpacingTest, AChangeShowsExactlyTheScalesOfTheOrientation) {
    Start();
    // Hidden by hand, these two must come back with the next change, or the count would be 200.
    form1().Line1[5].Visible = false;
    form1().Label2[3].Visible = false;
    form1().HScroll1.Value = 120;
    EXPECT_EQ(VisibleCount(), 202);

    Pick("mnYoko");
    // One more than before, since assigning the same value again would raise no change. The
    // horizontal scale alone has 101 ticks and 11 labels.
    form1().HScroll1.Value = 121;
    EXPECT_EQ(VisibleCount(), 112);
    EXPECT_TRUE(form1().Line1[100].Visible);
    EXPECT_FALSE(form1().Line1[101].Visible);
    EXPECT_FALSE(form1().Label2[0].Visible);

    Pick("mnTate");
    // The vertical scale alone has 81 ticks and 9 labels.
    form1().HScroll1.Value = 122;
    EXPECT_EQ(VisibleCount(), 90);
    EXPECT_FALSE(form1().Line1[0].Visible);
    EXPECT_FALSE(form1().Label1[0].Visible);
    EXPECT_TRUE(form1().Line1[181].Visible);
}

TEST_F(SpacingTest, ChosenColourAndThicknessSurviveAChange) {
    Start();
    platform.onColorDialog = [](tk::Color) { return tk::Rgb(255, 0, 0); };
    Pick("mnColor");
    Pick("mnHUTOSA4");
    form1().HScroll1.Value = 200;
    EXPECT_EQ(form1().Line1[0].BorderColor, 255);
    EXPECT_EQ(form1().Line1[181].BorderWidth, 4);
    EXPECT_EQ(form1().Label1[3].ForeColor, 255);
}

TEST_F(SpacingTest, TheSettingKeepsItsStartValueWhileExitSavesTheLiveOne) {
    Start();
    form1().HScroll1.Value = 120;
    form1().HScroll1.Value = 121;
    // The setting still holds the 75 of the start-up, so what is saved on exit must come from the
    // bar.
    EXPECT_EQ(state().bdWidth, model::RulerValue(std::int16_t{75}));
    Pick("mnEnd");
    EXPECT_NE(ScratchDirectory::Read("Zumetra.ini").find("bdWidth=121\r\n"), std::string::npos);
}

}  // namespace
}  // namespace zumetra::testing
