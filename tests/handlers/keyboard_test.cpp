/*
 * Sends key codes and shift masks to Form1 and reads the effect from its position, the saved file
 * and the popups and window requests that the test platform recorded. Arrows move the ruler, the
 * menu keys open its menu at a fixed place, and mouse presses decide whether it asks for the
 * keyboard focus. Distances are in twips, 15 to the pixel.
 */
#include <gmock/gmock.h>

#include "ruler_fixture.h"

namespace zumetra::testing {
namespace {

using ::testing::HasSubstr;

class KeyboardTest : public RulerTest {
  protected:
    void SetUp() override { Start(); }
    void Key(std::int16_t code, std::int16_t shift = 0) { form1().RaiseKeyDown(code, shift); }
};

TEST_F(KeyboardTest, ArrowsMoveTheRulerAPixelAndTenWithShift) {
    struct Case {
        std::int16_t key, shift;
        float left, top;  // the move, in twips at 15 twips a pixel
    };
    // Ctrl changes nothing for the arrows: with Shift and Ctrl the step is still ten pixels, 10 *
    // 15 = 150 twips. Other keys leave the ruler in place.
    for (const Case& c : {Case{tk::vbKeyLeft, 0, -15, 0}, Case{tk::vbKeyRight, 0, 15, 0},
                          Case{tk::vbKeyUp, 0, 0, -15}, Case{tk::vbKeyDown, 0, 0, 15},
                          Case{tk::vbKeyLeft, tk::vbShiftMask, -150, 0},
                          Case{tk::vbKeyDown, tk::vbShiftMask | tk::vbCtrlMask, 0, 150},
                          Case{tk::vbKeyUp, tk::vbCtrlMask, 0, -15}, Case{tk::vbKeyF10, 0, 0, 0},
                          Case{0x41, tk::vbShiftMask, 0, 0}}) {
        // Moves add up over the cases, so each is measured from where the one before left the
        // ruler.
        float left = form1().Left, top = form1().Top;
        Key(c.key, c.shift);
        EXPECT_EQ(form1().Left - left, c.left) << "key " << c.key << " shift " << c.shift;
        EXPECT_EQ(form1().Top - top, c.top) << "key " << c.key << " shift " << c.shift;
    }
    EXPECT_TRUE(platform.popups.empty());
}

TEST_F(KeyboardTest, ANudgeIsSavedAtExitLikeADrag) {
    Key(tk::vbKeyLeft, tk::vbShiftMask);
    Key(tk::vbKeyLeft);
    Key(tk::vbKeyDown);
    Pick("mnEnd");
    // -150 - 15 = -165 across and 15 down.
    EXPECT_THAT(ScratchDirectory::Read("Zumetra.ini"), HasSubstr("WindowX=-165\r\nWindowY=15\r\n"));
}

TEST_F(KeyboardTest, TheMenuKeysOpenTheMenuOnTheOriginSquareAndRaiseTheRuler) {
    // The start itself may ask for this, so only the increase counts: one raise for each of the
    // two menus opened.
    int raises = platform.CountWindowRequests("Form1 on top");
    Key(tk::vbKeyApps);
    Key(tk::vbKeyF10, tk::vbShiftMask);
    Key(tk::vbKeyF10, tk::vbShiftMask | tk::vbCtrlMask);  // not the menu key
    ASSERT_EQ(platform.popups, (std::vector<std::string>{"mnMenu", "mnMenu"}));
    for (const auto& place : platform.popupPlaces) {
        ASSERT_TRUE(place.has_value());
        // 150 and 75 twips are 10 and 5 pixels in from the origin.
        EXPECT_EQ(place->x, form1().OriginX + 150);
        EXPECT_EQ(place->y, form1().OriginY + 75);
    }
    EXPECT_EQ(platform.CountWindowRequests("Form1 on top"), raises + 2);

    // Its access keys pick as after a right press: here the thickness 3.
    platform.onPopupMenu = [](tk::MenuItem&) { return std::string("mnHUTOSA3"); };
    Key(tk::vbKeyApps);
    EXPECT_EQ(form1().Line1[0].BorderWidth, 3);
}

TEST_F(KeyboardTest, ALeftOrRightPressOnTheRulerTakesTheKeys) {
    float x = form1().OriginX + 100, y = form1().OriginY + 100;
    for (std::int16_t button : {tk::vbLeftButton, tk::vbMiddleButton, tk::vbRightButton}) {
        form1().RaiseMouseDown(button, 0, x, y);
        form1().RaiseMouseUp(0);
    }
    tk::Label& label = form1().Label1[5];  // a press on the digits does nothing at all
    form1().RaiseMouseDown(tk::vbLeftButton, 0, label.Left + 20, label.Top + 20);
    // One request each for the left and right buttons; the middle button and the press on the
    // label add none.
    EXPECT_EQ(platform.CountWindowRequests("Form1 focus"), 2);
}

}  // namespace
}  // namespace zumetra::testing
