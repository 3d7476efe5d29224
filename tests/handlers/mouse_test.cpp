/*
 * Plays mouse presses, moves and releases to the started ruler and checks where the window goes,
 * whether the menu opens and how often the window asks to be on top. Coordinates are twips within
 * the form, so one screen point gets other coordinates once the window has moved. A left press
 * stores an anchor in the shared state, and later moves shift the window by the pointer's distance
 * from that anchor. A release ends the gesture.
 */
#include "ruler_fixture.h"

namespace zumetra::testing {
namespace {

constexpr std::int16_t kLeft = tk::vbLeftButton;
constexpr std::int16_t kRight = tk::vbRightButton;
constexpr std::int16_t kMiddle = tk::vbMiddleButton;
constexpr std::int16_t kShift = tk::vbShiftMask;

class MouseTest : public RulerTest {
  protected:
    void SetUp() override { Start(); }
    // A point on the orange square, clear of ticks and the scroll bar.
    float SquareX() { return form1().OriginX + 100; }
    float SquareY() { return form1().OriginY + 100; }
    int Raises() { return platform.CountWindowRequests("Form1 on top"); }
};

TEST_F(MouseTest, LeftDragMovesTheWindowByThePointersTravel) {
    form1().RaiseMouseDown(kLeft, 0, 14000, 10000);
    form1().RaiseMouseMove(kLeft, 0, 14150, 9910);
    EXPECT_EQ(form1().Left, 150);
    EXPECT_EQ(form1().Top, -90);
    // The same screen point, now that the window moved, is the grabbed point again.
    form1().RaiseMouseMove(kLeft, 0, 14000, 10000);
    EXPECT_EQ(form1().Left, 150);
    EXPECT_EQ(form1().Top, -90);
    // The anchor stays at the press point while the window moves: form coordinates move along with
    // the window, so the distance from a fixed anchor is what is still left to travel.
    EXPECT_EQ(state().DragX, model::RulerValue(14000.0f));
}

TEST_F(MouseTest, DragGoesPastTheScreenEdges) {
    form1().RaiseMouseDown(kLeft, kShift, SquareX(), SquareY());
    form1().RaiseMouseMove(kLeft, kShift, SquareX() - 40000, SquareY() - 30000);
    form1().RaiseMouseUp(0);
    EXPECT_EQ(form1().Left, -40000);
    EXPECT_EQ(form1().Top, -30000);
}

TEST_F(MouseTest, OnlyTheLeftButtonAloneDrags) {
    form1().RaiseMouseDown(kLeft, 0, SquareX(), SquareY());
    // The mask holds two buttons and so differs from the left button alone: the 500 twips of
    // travel are ignored although a drag has begun.
    form1().RaiseMouseMove(kLeft | kRight, 0, SquareX() + 500, SquareY() + 500);
    form1().RaiseMouseMove(kLeft | kMiddle, 0, SquareX() + 500, SquareY() + 500);
    EXPECT_EQ(form1().Left, 0);
    EXPECT_EQ(form1().Top, 0);
}

TEST_F(MouseTest, RightPressOpensTheMenuAndKeepsTheAnchor) {
    form1().RaiseMouseDown(kLeft, 0, 14000, 10000);
    form1().RaiseMouseUp(0);
    form1().RaiseMouseDown(kRight, tk::vbCtrlMask, SquareX(), SquareY());
    EXPECT_EQ(platform.popups, std::vector<std::string>{"mnMenu"});
    // The right press lies at 14760, 10920, yet the anchor is still that of the left press.
    EXPECT_EQ(state().DragX, model::RulerValue(14000.0f));
    EXPECT_EQ(state().DragY, model::RulerValue(10000.0f));
    EXPECT_EQ(form1().Left, 0);
}

TEST_F(MouseTest, EveryPressBringsTheWindowToTheTopAgain) {
    // Start-up has already asked once, so the presses are counted from here.
    int before = Raises();
    for (std::int16_t button : {kLeft, kRight, kMiddle}) {
        form1().RaiseMouseDown(button, 0, SquareX(), SquareY());
        form1().RaiseMouseUp(0);
    }
    EXPECT_EQ(Raises(), before + 3);
    EXPECT_EQ(platform.popups.size(), 1u);  // only the right press
    EXPECT_TRUE(state().DragX.IsEmpty() == false);
}

TEST_F(MouseTest, MiddlePressOnlyRaises) {
    form1().RaiseMouseDown(kMiddle, 0, SquareX(), SquareY());
    EXPECT_TRUE(state().DragX.IsEmpty());
    EXPECT_TRUE(platform.popups.empty());
}

TEST_F(MouseTest, PressOnALabelsDigitsDoesNothing) {
    // The label takes the whole gesture, from press to release, so the form's handlers see none of
    // it.
    tk::Label& label = form1().Label1[5];
    float x = label.Left + 20, y = label.Top + 20;
    int before = Raises();
    form1().RaiseMouseDown(kLeft, 0, x, y);
    form1().RaiseMouseMove(kLeft, 0, x + 300, y + 300);
    form1().RaiseMouseUp(0);
    form1().RaiseMouseDown(kRight, 0, x, y);
    EXPECT_EQ(Raises(), before);
    EXPECT_EQ(form1().Left, 0);
    EXPECT_TRUE(platform.popups.empty());
}

TEST_F(MouseTest, APressOnATickReachesTheForm) {
    tk::Line& tick = form1().Line1[50];
    // One twip beside the tick, well under a pixel: a line takes no presses itself.
    form1().RaiseMouseDown(kRight, 0, tick.X1 + 1, tick.Y1 + 50);
    EXPECT_EQ(platform.popups.size(), 1u);
}

}  // namespace
}  // namespace zumetra::testing
