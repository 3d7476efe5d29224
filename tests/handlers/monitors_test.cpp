#include "ruler_fixture.h"
#include "toolkit/pixels.h"

namespace zumetra::testing {
namespace {

// Beside the 1024 x 768 primary monitor at 96 DPI: one like it on its left, and one of
// 144 DPI on its right.
constexpr model::Monitor kLeftMonitor{-1024, 0, 1024, 768, 15};
constexpr model::Monitor kHighMonitor{1024, 0, 1536, 1152, 10};
// The default origin, 977 x 721 pixels into the window.
constexpr float kOriginX = 14660;
constexpr float kOriginY = 10820;

class MonitorsTest : public RulerTest {
  protected:
    MonitorsTest() { platform.otherMonitors = {kLeftMonitor, kHighMonitor}; }

    // Where the origin shows, in pixels from the primary monitor's corner.
    tk::PixelPoint OriginPixel() {
        tk::PixelRect window = form1().WindowPixels();
        tk::PixelRect square = tk::Pixels(form1().TwipsPerPixel()).Of(form1().Shape1);
        return {window.left + square.left, window.top + square.top};
    }
    void ExpectDefaultPlace() {
        EXPECT_EQ(form1().Left, 0);
        EXPECT_EQ(form1().Top, 0);
        EXPECT_EQ(form1().TwipsPerPixel(), 15);
        EXPECT_EQ(form1().OriginX, kOriginX);
        EXPECT_EQ(form1().OriginY, kOriginY);
        EXPECT_EQ(form1().Line1[0].X1, kOriginX);
        EXPECT_EQ(form1().Shape1.Left, kOriginX);
        EXPECT_EQ(form1().HScroll1.Top, kOriginY + 150);
    }
    void DragBy(float dx, float dy) {
        float x = form1().OriginX + 100, y = form1().OriginY + 50;
        form1().RaiseMouseDown(tk::vbLeftButton, 0, x, y);
        form1().RaiseMouseMove(tk::vbLeftButton, 0, x + dx, y + dy);
        form1().RaiseMouseUp(0);
    }
};

struct SavedPlace {
    const char* name;
    const char* windowX;
    const char* windowY;
    bool kept;
    float twipsPerPixel;  // when kept
};

class StartUpPlace : public MonitorsTest, public ::testing::WithParamInterface<SavedPlace> {};

TEST_P(StartUpPlace, IsKeptOnlyWhereTheSquareLiesWhollyOnAMonitor) {
    const SavedPlace& c = GetParam();
    StartWith(std::string("WindowX=") + c.windowX + "\r\nWindowY=" + c.windowY + "\r\n");
    if (!c.kept) {
        ExpectDefaultPlace();
        return;
    }
    EXPECT_EQ(form1().Left, std::stof(c.windowX));
    EXPECT_EQ(form1().Top, std::stof(c.windowY));
    EXPECT_EQ(form1().TwipsPerPixel(), c.twipsPerPixel);
    // Exit saves the place it started from.
    Pick("mnEnd");
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini").substr(0, 9 + std::string(c.windowX).size()),
              std::string("WindowX=") + c.windowX + "\r");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpPlace,
    ::testing::Values(
        SavedPlace{"OnTheLeftMonitor", "-15360", "-450", true, 15},
        SavedPlace{"WithMostOfTheScalesOffTheScreen", "-29000", "0", true, 15},
        SavedPlace{"OnTheHighDpiMonitor", "7845", "1185", true, 10},
        SavedPlace{"SquareTouchingTheHighMonitorsCorner", "23295", "6015", true, 10},
        SavedPlace{"SquareOnePixelPastIt", "23310", "6015", false, 0},
        SavedPlace{"StraddlingTwoMonitors", "-14805", "0", false, 0},
        SavedPlace{"OnAMonitorSinceUnplugged", "30000", "0", false, 0},
        SavedPlace{"FarUpAndLeft", "-40000", "-40000", false, 0},
        SavedPlace{"BelowThePrimary", "0", "12000", false, 0},
        SavedPlace{"TheLargestSingle", "340282346638528859811704183484516925440", "0", false, 0},
        SavedPlace{"TheLargestNegativeSingle", "-340282346638528859811704183484516925440", "5", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(MonitorsTest, OnAHighDpiMonitorTheRulerMeasuresInItsTwipsWhereItWasLeft) {
    StartWith("WindowX=7845\r\nWindowY=1185\r\nbdType=yoko\r\nbdSize=3\r\n");
    // The origin keeps its pixel, 977 x 721 into the window, 1500 x 800 on the desktop.
    EXPECT_EQ(form1().OriginX, 9770);
    EXPECT_EQ(form1().OriginY, 7210);
    EXPECT_EQ(form1().Width(), 9770 + 700);
    EXPECT_EQ(form1().WindowPixels(), (tk::PixelRect{523, 79, 1047, 791}));
    EXPECT_EQ(OriginPixel().x, 1500);
    EXPECT_EQ(OriginPixel().y, 800);
    tk::Pixels pixels(10);
    EXPECT_EQ(pixels.Of(form1().Shape1), (tk::PixelRect{977, 721, 30, 30}));
    EXPECT_EQ(pixels.Of(form1().HScroll1), (tk::PixelRect{977, 736, 30, 15}));
    // A tick is 75 twips from the next: 7.5 pixels here, not 5.
    EXPECT_EQ(form1().Line1[10].X1, 9770 - 750);
    // 3 pixels thick around x = 902, 300 twips long.
    EXPECT_EQ(pixels.Of(form1().Line1[10]), (tk::PixelRect{901, 721, 3, 30}));
    EXPECT_EQ(pixels.Of(form1().Label1[1]), (tk::PixelRect{899, 754, 11, 20}));
    EXPECT_EQ(form1().Line1[0].BorderWidth, 3);
    EXPECT_FALSE(form1().Line1[101].Visible);
}

TEST_F(MonitorsTest, ADragOntoAMonitorOfAnotherDpiRescalesTheRulerAndFollowsThePointer) {
    Start();
    form1().RaiseMouseDown(tk::vbLeftButton, 0, kOriginX + 100, kOriginY + 50);
    // 600 pixels to the right: the origin reaches the 144-DPI monitor.
    form1().RaiseMouseMove(tk::vbLeftButton, 0, kOriginX + 100 + 9000, kOriginY + 50);
    EXPECT_EQ(form1().Left, 9000);
    EXPECT_EQ(form1().TwipsPerPixel(), 10);
    EXPECT_EQ(OriginPixel().x, 1577);
    EXPECT_EQ(form1().OriginX, 9770);
    EXPECT_EQ(form1().Line1[100].X1, 9770 - 7500);
    EXPECT_EQ(form1().Shape1.Left, 9770);
    // The pointer, 15 pixels further, still counts in screen twips: the ruler keeps up.
    form1().RaiseMouseMove(tk::vbLeftButton, 0, kOriginX + 100 + 225, kOriginY + 50 - 150);
    EXPECT_EQ(form1().Left, 9225);
    EXPECT_EQ(form1().Top, -150);
    EXPECT_EQ(OriginPixel().x, 1592);
    // And back onto the primary monitor, at its own scale again.
    form1().RaiseMouseMove(tk::vbLeftButton, 0, kOriginX + 100 - 9225, kOriginY + 50 + 150);
    EXPECT_EQ(form1().Left, 0);
    EXPECT_EQ(form1().TwipsPerPixel(), 15);
    EXPECT_EQ(OriginPixel().x, 977);
    EXPECT_EQ(OriginPixel().y, 721);
}

TEST_F(MonitorsTest, ArrowsMoveByScreenPixelsAndCarryTheRulerOntoTheHighDpiMonitor) {
    Start();
    for (int i = 0; i < 5; ++i) {
        form1().RaiseKeyDown(tk::vbKeyRight, tk::vbShiftMask);
    }
    EXPECT_EQ(form1().Left, 750);
    EXPECT_EQ(form1().TwipsPerPixel(), 10);
    EXPECT_EQ(OriginPixel().x, 1027);
    // A pixel there is still a pixel of the screen.
    form1().RaiseKeyDown(tk::vbKeyRight, 0);
    EXPECT_EQ(OriginPixel().x, 1028);
}

// On a monitor of another DPI the form counts in that monitor's twips (10 a pixel here), but
// its place counts in the primary monitor's (15): a step in the form's twips would be two
// thirds of a pixel, which rounding hides in a single step.
TEST_F(MonitorsTest, OnTheHighDpiMonitorEveryArrowStepIsOneScreenPixel) {
    StartWith("WindowX=1500\r\nWindowY=300\r\n");
    ASSERT_EQ(form1().TwipsPerPixel(), 10);
    tk::PixelPoint start = OriginPixel();
    struct Case {
        std::int16_t key, shift;
        float left, top;  // screen twips
        int x, y;         // pixels from the start
    };
    for (const Case& c :
         {Case{tk::vbKeyRight, 0, 1515, 300, 1, 0}, Case{tk::vbKeyRight, 0, 1530, 300, 2, 0},
          Case{tk::vbKeyDown, tk::vbShiftMask, 1530, 450, 2, 10},
          Case{tk::vbKeyLeft, tk::vbShiftMask, 1380, 450, -8, 10},
          Case{tk::vbKeyUp, 0, 1380, 435, -8, 9}}) {
        form1().RaiseKeyDown(c.key, c.shift);
        EXPECT_EQ(form1().Left, c.left) << "key " << c.key;
        EXPECT_EQ(form1().Top, c.top) << "key " << c.key;
        EXPECT_EQ(OriginPixel().x - start.x, c.x) << "key " << c.key;
        EXPECT_EQ(OriginPixel().y - start.y, c.y) << "key " << c.key;
    }
    EXPECT_EQ(form1().TwipsPerPixel(), 10);
}

TEST_F(MonitorsTest, DraggedOffEveryMonitorTheRulerKeepsItsScale) {
    Start();
    DragBy(-40000, -30000);
    EXPECT_EQ(form1().Left, -40000);
    EXPECT_EQ(form1().TwipsPerPixel(), 15);
    EXPECT_EQ(form1().OriginX, kOriginX);
}

TEST_F(MonitorsTest, UnpluggingTheMonitorUnderTheRulerBringsItBackToItsDefaultPlace) {
    StartWith("WindowX=-15360\r\nWindowY=-450\r\n");
    Pick("mnYoko");
    Pick("mnHUTOSA3");
    form1().HScroll1.Value = 120;
    platform.otherMonitors = {kHighMonitor};
    platform.MonitorsChanged();
    ExpectDefaultPlace();
    // Laid out anew at its place, with what the user chose.
    EXPECT_EQ(form1().Line1[100].X1, kOriginX - 100 * 120);
    EXPECT_EQ(form1().Line1[0].BorderWidth, 3);
    EXPECT_FALSE(form1().Line1[101].Visible);
    EXPECT_TRUE(form1().Line1[100].Visible);
}

TEST_F(MonitorsTest, BackAtTheDefaultPlaceTheWindowCoversThePrimaryMonitorAsItIsNow) {
    StartWith("WindowX=-15360\r\nWindowY=0\r\n");
    platform.otherMonitors = {};
    platform.screen = {1920, 1080};
    platform.MonitorsChanged();
    EXPECT_EQ(form1().Left, 0);
    EXPECT_EQ(form1().Width(), 28800);
    EXPECT_EQ(form1().OriginX, 28100);
    EXPECT_EQ(form1().OriginY, 15500);
    EXPECT_EQ(form1().Line1[0].X1, 28100);
}

TEST_F(MonitorsTest, AChangeThatLeavesTheSquareOnAMonitorMovesNothing) {
    StartWith("WindowX=-14805\r\nWindowY=0\r\n");  // refused: it straddles two monitors
    DragBy(-14805, 0);                             // but a drag may leave it there
    int moves = platform.moves;
    platform.otherMonitors = {kLeftMonitor};
    platform.MonitorsChanged();
    EXPECT_EQ(form1().Left, -14805);
    EXPECT_EQ(platform.moves, moves);
}

TEST_F(MonitorsTest, AMonitorThatTakesAnotherScaleLaysTheRulerOnItOutAnew) {
    StartWith("WindowX=-15360\r\nWindowY=0\r\n");
    platform.otherMonitors[0].twipsPerPixel = 10;
    platform.MonitorsChanged();
    EXPECT_EQ(form1().TwipsPerPixel(), 10);
    EXPECT_EQ(form1().Left, -15360);
    EXPECT_EQ(OriginPixel().x, -1024 + 977);
    EXPECT_EQ(form1().OriginX, 9770);
    EXPECT_EQ(tk::Pixels(10).Of(form1().Shape1).width, 30);
}

TEST_F(MonitorsTest, WhenThePrimaryMonitorTakesAnotherScaleScreenTwipsFollowIt) {
    StartWith("WindowX=-1200\r\nWindowY=-450\r\n");
    platform.twipsPerPixel = 10;
    platform.MonitorsChanged();
    // The window stays on its pixels; its place is counted in the new twips.
    EXPECT_EQ(form1().Left, -800);
    EXPECT_EQ(form1().Top, -300);
    EXPECT_EQ(form1().TwipsPerPixel(), 10);
    EXPECT_EQ(OriginPixel().x, 977 - 80);
}

}  // namespace
}  // namespace zumetra::testing
