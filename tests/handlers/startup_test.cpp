#include "ruler_fixture.h"

namespace zumetra::testing {
namespace {

TEST_F(RulerTest, FirstRunTakesTheDefaults) {
    Start();
    EXPECT_EQ(form1().Left, 0);
    EXPECT_EQ(form1().Top, 0);
    EXPECT_EQ(form1().Width(), 15360);
    EXPECT_EQ(form1().Height(), 11520);
    EXPECT_EQ(form1().OriginX, 14660);
    EXPECT_EQ(form1().OriginY, 10820);
    EXPECT_EQ(form1().HScroll1.Value, 75);
    EXPECT_TRUE(form2().mnBoth.Checked);
    EXPECT_TRUE(form2().mnHUTOSA1.Checked);
    for (int n = 0; n < 182; ++n) {
        EXPECT_TRUE(form1().Line1[n].Visible);
        EXPECT_EQ(form1().Line1[n].BorderColor, 0);
        EXPECT_EQ(form1().Line1[n].BorderWidth, 1);
    }
    EXPECT_TRUE(form1().IsVisible());
}

}  // namespace
}  // namespace zumetra::testing
