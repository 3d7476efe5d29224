#include <gtest/gtest.h>

#include "form.h"
#include "headless_platform.h"
#include "pixels.h"

namespace zumetra::testing {
namespace {

class Sheet : public tk::Form {
  public:
    explicit Sheet(tk::Platform& platform) : tk::Form(platform, "Sheet") {
        bar.Change = [this] { changes.push_back(bar.Value); };
    }
    tk::Line line{*this, "line"};
    tk::Frame frame{*this, "frame"};
    tk::Label label{*this, "label"};
    tk::HScrollBar bar{*this, "bar"};
    std::vector<int> changes;
    std::vector<std::string> presses;

  protected:
    void Form_MouseDown(std::int16_t button, std::int16_t, float, float) override {
        presses.push_back("down " + std::to_string(button));
    }
    void Form_MouseMove(std::int16_t buttons, std::int16_t, float, float) override {
        presses.push_back("move " + std::to_string(buttons));
    }
};

class ToolkitTest : public ::testing::Test {
  protected:
    HeadlessPlatform platform;
    Sheet sheet{platform};
};

TEST_F(ToolkitTest, ScrollBarRaisesChangeBeforeTheAssignmentReturns) {
    sheet.bar.Min = 300;  // the default value 0 leaves the range: it moves to the nearer end
    EXPECT_EQ(sheet.changes, std::vector<int>{300});
    sheet.bar.Max = 10;
    sheet.bar.Value = 75;
    sheet.bar.Value = 75;
    EXPECT_EQ(sheet.changes, (std::vector<int>{300, 75}));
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
    EXPECT_EQ(tk::Pixels(15).Of(sheet.label), (tk::PixelRect{88, 31, 193, 17}));
}

TEST_F(ToolkitTest, ButtonsHeldKeepGoingWhereTheFirstPressWent) {
    sheet.label.AutoSize = true;
    sheet.label.Caption = "10";  // 14 x 13 pixels on the headless platform
    sheet.label.Move(1500, 1500, 0, 0);
    sheet.RaiseMouseDown(tk::vbLeftButton, 0, 1510, 1510);
    sheet.RaiseMouseMove(tk::vbLeftButton, 0, 3000, 3000);
    sheet.RaiseMouseDown(tk::vbRightButton, 0, 3000, 3000);
    sheet.RaiseMouseUp(0);
    EXPECT_TRUE(sheet.presses.empty());

    sheet.RaiseMouseDown(tk::vbLeftButton, 0, 3000, 3000);
    sheet.RaiseMouseMove(tk::vbLeftButton, 0, 1510, 1510);
    sheet.RaiseMouseDown(tk::vbRightButton, 0, 1510, 1510);
    sheet.RaiseMouseUp(tk::vbRightButton);
    sheet.RaiseMouseMove(tk::vbLeftButton, 0, 1510, 1510);
    EXPECT_EQ(sheet.presses, (std::vector<std::string>{"down 1", "move 1", "down 2", "move 1"}));

    sheet.label.Visible = false;
    sheet.RaiseMouseUp(0);
    sheet.RaiseMouseDown(tk::vbLeftButton, 0, 1510, 1510);
    EXPECT_EQ(sheet.presses.back(), "down 1");
}

TEST_F(ToolkitTest, AChangedPropertyAsksForARepaintAnUnchangedOneDoesNot) {
    int before = platform.invalidations;
    sheet.line.X1 = 100;
    sheet.line.X1 = 100;
    sheet.label.Caption = "x";
    EXPECT_EQ(platform.invalidations, before + 2);
    int moves = platform.moves;
    sheet.Move(10, 20);
    sheet.Move(10, 20);
    sheet.Left = 10;
    EXPECT_EQ(platform.moves, moves + 1);
    EXPECT_EQ(platform.invalidations, before + 2);  // moving repaints nothing
}

}  // namespace
}  // namespace zumetra::testing
