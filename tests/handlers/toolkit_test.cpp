/*
 * Exercises the toolkit under the ruler without a real window: a small form runs on the headless
 * platform, which counts repaints and moves and records the requests made of the window. Tests set
 * properties or raise events on the form, then look at those records, at the events the form
 * noted, or at pixel rectangles and paint lists computed from its controls. The fixture builds a
 * new form and platform for each test, so counts and records start afresh. Unless a test chooses
 * another scale, a pixel is 15 twips.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "headless_platform.h"
#include "toolkit/form.h"
#include "toolkit/paint_list.h"
#include "toolkit/pixels.h"
#include "toolkit/user32.h"

namespace zumetra::testing {
namespace {

// A form with one control of each of several kinds that writes down its events in order: changes
// holds the bar's values, presses the mouse events that reached the form itself rather than a
// control on it.
class Sheet : public tk::Form {
  public:
    // The handler reads the bar's value when the event comes, so the new value must already be
    // stored by then. It holds this, which ties it to the object at this address.
    explicit Sheet(tk::Platform& platform) : tk::Form(platform, "Sheet") {
        bar.Change = [this] { changes.push_back(bar.Value); };
    }
    tk::Line line{*this, "line"};
    tk::Frame frame{*this, "frame"};
    tk::Label label{*this, "label"};
    tk::HScrollBar bar{*this, "bar"};
    tk::Shape shape{*this, "shape"};
    std::vector<int> changes;
    std::vector<std::string> presses;

  protected:
    void Form_MouseDown(std::int16_t button, std::int16_t, float, float) override {
        presses.push_back("down " + std::to_string(button));
    }
    // The number here is the set of buttons held during the move, whereas a press reports the one
    // button that went down.
    void Form_MouseMove(std::int16_t buttons, std::int16_t, float, float) override {
        presses.push_back("move " + std::to_string(buttons));
    }
};

class ToolkitTest : public ::testing::Test {
  protected:
    // Declared before the sheet, which takes a reference to it: the platform is built first and
    // destroyed last.
    HeadlessPlatform platform;
    Sheet sheet{platform};
};

TEST_F(ToolkitTest, ScrollBarRaisesChangeBeforeTheAssignmentReturns) {
    sheet.bar.Min = 300;  // the default value 0 leaves the range: it moves to the nearer end
    EXPECT_EQ(sheet.changes, std::vector<int>{300});
    // 300 is still an end of the range from 300 down to 10, so this raises nothing; neither does
    // the second 75 below.
    sheet.bar.Max = 10;
    sheet.bar.Value = 75;
    sheet.bar.Value = 75;
    EXPECT_EQ(sheet.changes, (std::vector<int>{300, 75}));
    // Below the range, so the bar takes the nearer end, 10, and the event reports that value, not
    // 5.
    sheet.bar.Value = 5;
    EXPECT_EQ(sheet.bar.Value, 10);
    sheet.bar.Max = 100;  // 300 down to 100 no longer holds 10
    sheet.bar.Min = 50;   // 50 up to 100 still holds 100
    EXPECT_EQ(sheet.changes, (std::vector<int>{300, 75, 10, 100}));
}

TEST_F(ToolkitTest, LinesCoverBandsOfTheirThickness) {
    tk::Pixels pixels(15);
    struct Case {
        float x1, y1, x2, y2;
        std::int16_t width;
        tk::PixelRect expected;
    };
    // A line of width w starts (w - 1) / 2 whole pixels before its coordinate: width 2 stays at
    // 10, while widths 3 and 5 at y 300, pixel 20, start at 19 and 18. Its length is the distance
    // between its ends, 300 / 15 = 20, in either direction, and at least one pixel.
    for (const Case& c : {Case{150, 300, 150, 600, 1, {10, 20, 1, 20}},
                          Case{150, 600, 150, 300, 2, {10, 20, 2, 20}},
                          Case{150, 300, 450, 300, 3, {10, 19, 20, 3}},
                          Case{450, 300, 150, 300, 5, {10, 18, 20, 5}},
                          Case{150, 300, 150, 300, 1, {10, 20, 1, 1}}}) {
        sheet.line.X1 = c.x1;
        sheet.line.Y1 = c.y1;
        sheet.line.X2 = c.x2;
        sheet.line.Y2 = c.y2;
        sheet.line.BorderWidth = c.width;
        EXPECT_EQ(pixels.Of(sheet.line), c.expected) << c.x1 << "," << c.y1 << " w" << c.width;
    }
}

TEST_F(ToolkitTest, ControlsInAFrameSitRelativeToIt) {
    sheet.frame.Move(120, 120, 4215, 1095);
    sheet.label.Container = &sheet.frame;
    sheet.label.Move(1200, 340, 2895, 255);
    // Edges are rounded, and sizes are the differences between them. Left: (120 + 1200) / 15 = 88;
    // right: 4215 / 15 = 281, so 193 wide. Top: 460 / 15 rounds to 31; bottom: 715 / 15 rounds to
    // 48, so 17 high.
    EXPECT_EQ(tk::Pixels(15).Of(sheet.label), (tk::PixelRect{88, 31, 193, 17}));
}

TEST_F(ToolkitTest, ButtonsHeldKeepGoingWhereTheFirstPressWent) {
    sheet.label.AutoSize = true;
    sheet.label.Caption = "10";  // 14 x 13 pixels on the headless platform
    // AutoSize takes the size from the caption, whatever size is given here. The label covers
    // pixels 100 to 113 across, so 1510 twips falls on it and 3000 does not.
    sheet.label.Move(1500, 1500, 0, 0);
    sheet.RaiseMouseDown(tk::vbLeftButton, 0, 1510, 1510);
    // Off the label, yet the label got the first press: this move and the second button's press
    // still go to it, and the form notes nothing.
    sheet.RaiseMouseMove(tk::vbLeftButton, 0, 3000, 3000);
    sheet.RaiseMouseDown(tk::vbRightButton, 0, 3000, 3000);
    sheet.RaiseMouseUp(0);
    EXPECT_TRUE(sheet.presses.empty());

    sheet.RaiseMouseDown(tk::vbLeftButton, 0, 3000, 3000);
    sheet.RaiseMouseMove(tk::vbLeftButton, 0, 1510, 1510);
    sheet.RaiseMouseDown(tk::vbRightButton, 0, 1510, 1510);
    // The argument holds the buttons still down. With one held the form keeps the mouse, so the
    // next move over the label is the form's too.
    sheet.RaiseMouseUp(tk::vbRightButton);
    sheet.RaiseMouseMove(tk::vbLeftButton, 0, 1510, 1510);
    EXPECT_EQ(sheet.presses, (std::vector<std::string>{"down 1", "move 1", "down 2", "move 1"}));

    // A hidden label takes no presses: the same spot now belongs to the form. The last note before
    // this was a move, so a "down 1" at the end must be new.
    sheet.label.Visible = false;
    sheet.RaiseMouseUp(0);
    sheet.RaiseMouseDown(tk::vbLeftButton, 0, 1510, 1510);
    EXPECT_EQ(sheet.presses.back(), "down 1");
}

TEST_F(ToolkitTest, AChangedPropertyAsksForARepaintAnUnchangedOneDoesNot) {
    // Building the sheet may already have asked for repaints, so only the difference from here
    // counts.
    int before = platform.invalidations;
    sheet.line.X1 = 100;
    sheet.line.X1 = 100;
    sheet.label.Caption = "x";
    EXPECT_EQ(platform.invalidations, before + 2);
    int moves = platform.moves;
    sheet.Move(10, 20);
    sheet.Move(10, 20);
    sheet.Left = 10;
    // Three assignments but one change of place: the second Move and the Left after it set what
    // was already there.
    EXPECT_EQ(platform.moves, moves + 1);
    EXPECT_EQ(platform.invalidations, before + 2);  // moving repaints nothing
}

TEST_F(ToolkitTest, TheUser32CallsBecomeRequestsOfIntentOnlyWithTheirDescribedArguments) {
    sheet.Realise();
    tk::WindowHandle own = sheet.hWnd();
    const tk::Color grey = tk::Rgb(125, 125, 125);
    // Not yet layered: no attributes can be set.
    EXPECT_FALSE(sheet.SetLayeredWindowAttributes(own, grey, 0, tk::LWA_COLORKEY));
    // The result is the style before the call, here 0, as with the Win32 function of that name.
    EXPECT_EQ(sheet.SetWindowLongW(own, tk::GWL_EXSTYLE, tk::WS_EX_LAYERED), 0);
    EXPECT_FALSE(sheet.SetLayeredWindowAttributes(own + 1, grey, 0, tk::LWA_COLORKEY));
    EXPECT_TRUE(platform.windowRequests.empty());  // layered, but nothing keyed out yet

    EXPECT_TRUE(sheet.SetLayeredWindowAttributes(own, grey, 0, tk::LWA_COLORKEY));
    // Setting the same key again succeeds but makes no second request, as the list at the end
    // shows.
    EXPECT_TRUE(sheet.SetLayeredWindowAttributes(own, grey, 0, tk::LWA_COLORKEY));
    EXPECT_EQ(sheet.ColorKey(), grey);
    EXPECT_EQ(sheet.SetWindowLongW(own, -16, 0), 0);  // not the extended style
    // Returns the layered style it replaces. Dropping that style also drops the key, which the
    // platform hears of as "Sheet key none".
    EXPECT_EQ(sheet.SetWindowLongW(own, tk::GWL_EXSTYLE, 0), tk::WS_EX_LAYERED);
    EXPECT_EQ(sheet.ColorKey(), std::nullopt);
    // Layered again, the key must be set again.
    sheet.SetWindowLongW(own, tk::GWL_EXSTYLE, tk::WS_EX_LAYERED);
    EXPECT_EQ(sheet.ColorKey(), std::nullopt);

    // With both flags the zeros for place and size mean nothing, and the call says only "on top".
    // Without SWP_NOMOVE it would also ask for a move to 0, 0, and it is refused.
    const std::uint32_t keep = tk::SWP_NOMOVE | tk::SWP_NOSIZE;
    EXPECT_TRUE(sheet.SetWindowPos(own, tk::HWND_TOPMOST, 0, 0, 0, 0, keep));
    EXPECT_FALSE(sheet.SetWindowPos(own, tk::HWND_TOPMOST, 0, 0, 0, 0, tk::SWP_NOSIZE));
    EXPECT_FALSE(sheet.SetWindowPos(own, 0, 0, 0, 0, 0, keep));
    EXPECT_FALSE(sheet.SetWindowPos(own + 1, tk::HWND_TOPMOST, 0, 0, 0, 0, keep));
    // Three requests in all: the refused calls, the repeated key and the change of style alone
    // leave no trace.
    EXPECT_EQ(platform.windowRequests,
              (std::vector<std::string>{"Sheet key " + std::to_string(grey), "Sheet key none",
                                        "Sheet on top"}));
}

TEST_F(ToolkitTest, ThePointerLiesInTheClientAreaOfTheModelOrOfTheWindowSystem) {
    sheet.Move(1500, -300, 3000, 3000);
    sheet.BorderStyle = tk::BorderStyle::None;
    // Without a frame the form's own place counts and the second point is ignored: 110 * 15 - 1500
    // = 150 and 20 * 15 + 300 = 600.
    tk::TwipsPoint bare = sheet.PointerTwips({110, 20}, {999, 999});
    EXPECT_EQ(bare.x, 150);
    EXPECT_EQ(bare.y, 600);
    sheet.BorderStyle = tk::BorderStyle::Sizable;
    // With a frame the client area's corner comes from the window system, in pixels: (110 - 104) *
    // 15 = 90 and (20 - 10) * 15 = 150.
    tk::TwipsPoint framed = sheet.PointerTwips({110, 20}, {104, 10});
    EXPECT_EQ(framed.x, 90);
    EXPECT_EQ(framed.y, 150);
}

TEST_F(ToolkitTest, EventCodesAndWindowKindsComeFromWhatThePlatformReads) {
    // The flags come in the order left, right, middle here, and shift, control, alt for ShiftCode;
    // a swapped pair would give another sum.
    EXPECT_EQ(tk::ButtonCode(true, false, true), tk::vbLeftButton | tk::vbMiddleButton);
    EXPECT_EQ(tk::ButtonCode(false, true, false), tk::vbRightButton);
    EXPECT_EQ(tk::ShiftCode(true, true, false), tk::vbShiftMask | tk::vbCtrlMask);
    EXPECT_EQ(tk::ShiftCode(false, false, true), tk::vbAltMask);
    // X11 keysyms: the arrows, also the keypad's, the menu key and F10; nothing else.
    for (auto [keysym, code] :
         std::initializer_list<std::pair<std::uint32_t, std::int16_t>>{{0xff51, tk::vbKeyLeft},
                                                                       {0xff99, tk::vbKeyDown},
                                                                       {0xff67, tk::vbKeyApps},
                                                                       {0xffc7, tk::vbKeyF10},
                                                                       {0x61, 0},
                                                                       {0xffc6, 0}}) {
        // Keys without a code give 0: the letter a, and F9, whose keysym is one below that of F10.
        EXPECT_EQ(tk::KeyCodeOfKeysym(keysym), code) << std::hex << keysym;
    }

    sheet.MinButton = false;
    tk::WindowKind framed = sheet.WindowKind();
    EXPECT_TRUE(framed.framed && framed.closeButton && framed.maximizeButton && framed.inTaskbar);
    EXPECT_FALSE(framed.minimizeButton);
    // Nothing turned the close and maximise buttons off; they go with the frame.
    sheet.BorderStyle = tk::BorderStyle::None;
    sheet.ShowInTaskbar = false;
    tk::WindowKind bare = sheet.WindowKind();
    EXPECT_FALSE(bare.framed || bare.closeButton || bare.maximizeButton || bare.inTaskbar);
}

using Kind = tk::PaintItem::Kind;

// Gathers one control's items in the order they are painted. Controls are told apart by address,
// so the form's background, which has no control, never counts, and an empty result means the
// control paints nothing in that scope.
std::vector<Kind> KindsOf(const tk::PaintList& list, const tk::Control& control) {
    std::vector<Kind> kinds;
    for (const tk::PaintItem& item : list) {
        if (item.control == &control) {
            kinds.push_back(item.kind);
        }
    }
    return kinds;
}

// A layout asks for the DPI many times: an unusable one is said once, and said again only when
// the window system reports another.
TEST(UsableDpiTest, AnUnusableDpiIsReplacedAndSaidOncePerValue) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(tk::UsableDpi(144), 144);
    EXPECT_EQ(tk::UsableDpi(10000), 96);
    EXPECT_EQ(tk::UsableDpi(10000), 96);
    EXPECT_EQ(tk::UsableDpi(12), 96);
    // Four calls, two lines: 144 is usable and the second 10000 repeats the first. What was last
    // said is kept between calls, outside any form.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "zumetra: the screen's DPI of 10000 is unusable (48 to 960 are); 96 is used\n"
              "zumetra: the screen's DPI of 12 is unusable (48 to 960 are); 96 is used\n");
}

TEST_F(ToolkitTest, AShapesBorderWiderThanHalfTheShapeFillsIt) {
    struct Case {
        float width, height;
        std::int16_t border;
        int ring;  // 0: no ring
    };
    // The ring is at most half the shorter side, rounded up. 300 twips are 20 pixels, so a border
    // of 11 gives 10; 75 x 45 twips are 5 x 3 pixels, so 3 and 100 both give 2, which already
    // meets in the middle.
    for (const Case& c :
         {Case{300, 300, 0, 0}, Case{300, 300, 1, 1}, Case{300, 300, 10, 10},
          Case{300, 300, 11, 10}, Case{75, 45, 2, 2}, Case{75, 45, 3, 2}, Case{75, 45, 100, 2}}) {
        sheet.shape.Move(150, 150, c.width, c.height);
        sheet.shape.BorderWidth = c.border;
        tk::PaintList list = tk::PaintListOf(sheet, tk::PaintScope::Surface);
        auto ring = std::find_if(list.begin(), list.end(),
                                 [](const tk::PaintItem& item) { return item.kind == Kind::Ring; });
        EXPECT_EQ(ring == list.end() ? 0 : ring->ringWidth, c.ring)
            << c.width << "x" << c.height << " border " << c.border;
    }
}

TEST_F(ToolkitTest, ThePaintListHoldsTheVisibleControlsOfItsScopeBottomToTop) {
    sheet.Realise();
    // A local control on the fixture's form: it goes out of scope before the form does.
    tk::PictureBox picture{sheet, "picture"};
    picture.Picture = &tk::ProgramIcon();
    picture.AutoSize = true;
    picture.Container = &sheet.frame;
    sheet.label.Container = &sheet.frame;
    sheet.frame.Move(150, 150, 3000, 1500);
    sheet.label.Move(150, 150, 600, 300);
    sheet.label.Caption = "Zumetra";
    sheet.shape.Move(300, 300, 300, 300);
    sheet.BackColor = tk::kWindowBackground;

    tk::PaintList surface = tk::PaintListOf(sheet, tk::PaintScope::Surface);
    // The background comes first, with no control of its own, so that the rest is painted over it.
    EXPECT_EQ(surface.front().control, nullptr);
    EXPECT_EQ(surface.front().color, tk::Rgb(255, 255, 255));  // resolved
    EXPECT_EQ(surface.front().rect, (tk::PixelRect{0, 0, 320, 240}));
    // The line was never given a place or length, yet it still paints, as a line covers at least
    // one pixel.
    EXPECT_EQ(KindsOf(surface, sheet.line), std::vector<Kind>{Kind::Fill});
    EXPECT_EQ(KindsOf(surface, sheet.shape), (std::vector<Kind>{Kind::Fill, Kind::Ring}));
    EXPECT_TRUE(KindsOf(surface, sheet.label).empty());  // a widget where a frame holds it
    EXPECT_TRUE(KindsOf(surface, sheet.frame).empty());

    // This scope adds the frame and what it holds, drawn as items. The scroll bar stays out even
    // here.
    tk::PaintList all = tk::PaintListOf(sheet, tk::PaintScope::AllButNative);
    EXPECT_EQ(KindsOf(all, sheet.frame), std::vector<Kind>{Kind::Frame});
    EXPECT_EQ(KindsOf(all, sheet.label), (std::vector<Kind>{Kind::Fill, Kind::Text}));
    EXPECT_EQ(KindsOf(all, picture), (std::vector<Kind>{Kind::Fill, Kind::Icon}));
    EXPECT_TRUE(KindsOf(all, sheet.bar).empty());
    auto icon = std::find_if(all.begin(), all.end(),
                             [](const tk::PaintItem& item) { return item.kind == Kind::Icon; });
    // The picture was given no place, so it sits at the frame's corner: 150 / 15 = 10.
    EXPECT_EQ(icon->rect, (tk::PixelRect{10, 10, 32, 32}));  // in the frame, at its own size

    sheet.shape.Visible = false;
    EXPECT_TRUE(KindsOf(tk::PaintListOf(sheet, tk::PaintScope::Surface), sheet.shape).empty());
}

// The icon is made for a 96-DPI screen: on a scaled one it grows with the text around it.
TEST_F(ToolkitTest, APictureKeepsItsLengthAtEveryScale) {
    tk::PictureBox picture{sheet, "picture"};
    picture.Picture = &tk::ProgramIcon();
    picture.Move(360, 360, 510, 510);
    struct Case {
        int dpi;
        int size;
    };
    // The size is 32 * dpi / 96, so 120 DPI gives 40 and 168 gives 56.
    for (Case c : {Case{96, 32}, Case{120, 40}, Case{144, 48}, Case{168, 56}, Case{192, 64}}) {
        SCOPED_TRACE(c.dpi);
        tk::Pixels pixels(1440.0f / static_cast<float>(c.dpi));
        int corner = pixels.FromTwips(360);
        picture.AutoSize = false;
        EXPECT_EQ(pixels.PictureOf(picture), (tk::PixelRect{corner, corner, c.size, c.size}));
        // Without AutoSize the control keeps the 510 twips it was given, again as a difference of
        // rounded edges: at 144 DPI, 10 twips a pixel, 87 - 36 = 51, around a picture of 48.
        EXPECT_EQ(pixels.Of(picture).width, pixels.FromTwips(870) - corner);
        picture.AutoSize = true;
        EXPECT_EQ(pixels.Of(picture), pixels.PictureOf(picture));
    }
}

TEST_F(ToolkitTest, OnlyWhatChangedIsPaintedAgain) {
    sheet.Realise();
    sheet.line.X1 = 150;
    sheet.line.Y1 = 150;
    sheet.line.X2 = 150;
    sheet.line.Y2 = 1500;
    sheet.shape.Move(3000, 3000, 300, 300);
    tk::PaintList before = tk::PaintListOf(sheet, tk::PaintScope::Surface);
    EXPECT_TRUE(tk::ChangedRects(before, before).empty());

    sheet.line.BorderColor = tk::Rgb(255, 0, 0);
    sheet.shape.Move(3150, 3000, 300, 300);
    tk::PaintList after = tk::PaintListOf(sheet, tk::PaintScope::Surface);
    // Each changed item gives its old and its new rectangle, so that the place it left is
    // repainted too. The line changed only its colour, so its rectangle comes twice; equal and
    // overlapping ones are not merged.
    EXPECT_EQ(tk::ChangedRects(before, after),
              (std::vector<tk::PixelRect>{
                  {10, 10, 1, 90}, {10, 10, 1, 90}, {200, 200, 20, 20}, {210, 200, 20, 20}}));

    // An item that is gone has only an old rectangle to repaint.
    sheet.line.Visible = false;
    EXPECT_EQ(tk::ChangedRects(after, tk::PaintListOf(sheet, tk::PaintScope::Surface)),
              (std::vector<tk::PixelRect>{{10, 10, 1, 90}}));
    sheet.BackColor = tk::Rgb(1, 2, 3);
    // Still compared with the list that held the line, but a new background covers the whole form,
    // so one rectangle stands for everything, the vanished line included.
    EXPECT_EQ(tk::ChangedRects(after, tk::PaintListOf(sheet, tk::PaintScope::Surface)),
              (std::vector<tk::PixelRect>{{0, 0, 320, 240}}));
}

// A keyed form shows only what is painted in other colours: a key-coloured background, fill
// or line adds nothing to the box, one in another colour does.
TEST_F(ToolkitTest, TheUnkeyedBoundsHoldWhatIsPaintedInOtherColours) {
    sheet.Realise();
    const tk::Color key = tk::Rgb(125, 125, 125);
    sheet.BackColor = key;
    sheet.line.X1 = 150;
    sheet.line.Y1 = 150;
    sheet.line.X2 = 150;
    sheet.line.Y2 = 1500;
    sheet.shape.Move(3000, 3000, 300, 300);
    sheet.shape.FillColor = key;
    // Without a border there is no ring, so the fill colour alone decides whether the shape
    // counts.
    sheet.shape.BorderWidth = 0;
    // The paint list is made anew at each call, because the properties change between the checks.
    auto bounds = [&] {
        return tk::UnkeyedBounds(tk::PaintListOf(sheet, tk::PaintScope::Surface), key);
    };
    EXPECT_EQ(bounds(), (tk::PixelRect{10, 10, 1, 90}));
    sheet.shape.FillColor = tk::Rgb(255, 128, 0);
    // The smallest box around both: from the line's corner at 10, 10 to the shape's far edge at
    // 220, hence 210 each way.
    EXPECT_EQ(bounds(), (tk::PixelRect{10, 10, 210, 210}));
    sheet.line.BorderColor = key;
    EXPECT_EQ(bounds(), (tk::PixelRect{200, 200, 20, 20}));
    sheet.shape.Visible = false;
    // Only the key colour is left to paint, and the box is empty.
    EXPECT_TRUE(bounds().IsEmpty());
}

}  // namespace
}  // namespace zumetra::testing
