/*
 * Starts the program with and without a settings file and checks the state it comes up in: window
 * place and size, scroll bar, ticks, labels, menu check marks and the requests made to the
 * platform. The expected numbers follow from the screen size in twips, from an origin 700 twips
 * short of its right and bottom edges, and from the spacing held by the scroll bar. Platform
 * properties have to be set before Start or StartWith, since the window is measured during
 * start-up.
 */
#include <gmock/gmock.h>

#include "ruler_fixture.h"

namespace zumetra::testing {
namespace {

using ::testing::ElementsAre;

// Walks two levels of the menu and lists an item's checked children before the item itself. The
// order of the result is the menu's order, and the tests compare it as it stands.
std::vector<std::string> CheckedItems(tk::MenuItem& menu) {
    std::vector<std::string> checked;
    for (tk::MenuItem* item : menu.Items) {
        for (tk::MenuItem* child : item->Items) {
            if (child->Checked) {
                checked.push_back(child->Name);
            }
        }
        if (item->Checked) {
            checked.push_back(item->Name);
        }
    }
    return checked;
}

// Both ends are included: 0 to 100 are the horizontal ticks, 101 to 181 the vertical ones.
int VisibleTicks(Form1& form, int from, int to) {
    int visible = 0;
    for (int n = from; n <= to; ++n) {
        visible += form.Line1[n].Visible ? 1 : 0;
    }
    return visible;
}

TEST_F(RulerTest, FirstRunCoversTheScreenWithTheDefaultRuler) {
    Start();
    EXPECT_EQ(form1().Left, 0);
    EXPECT_EQ(form1().Top, 0);
    // 1024 x 768 pixels at 15 twips each.
    EXPECT_EQ(form1().Width(), 15360);
    EXPECT_EQ(form1().Height(), 11520);
    // The origin is 15360 - 700 and 11520 - 700.
    EXPECT_EQ(form1().OriginX, 14660);
    EXPECT_EQ(form1().OriginY, 10820);
    EXPECT_EQ(form1().BackColor, KeyColor);
    EXPECT_TRUE(form1().IsVisible());

    // Min is above Max on purpose: the left end of the bar stands for the widest spacing.
    EXPECT_EQ(form1().HScroll1.Min, 300);
    EXPECT_EQ(form1().HScroll1.Max, 10);
    EXPECT_EQ(form1().HScroll1.Value, 75);
    EXPECT_EQ(form1().HScroll1.Left, 14660);
    // The bar fills the lower half of the 300-twip square, from 10820 + 150.
    EXPECT_EQ(form1().HScroll1.Top, 10970);
    EXPECT_EQ(form1().HScroll1.Width, 300);
    EXPECT_EQ(form1().HScroll1.Height, 150);
    EXPECT_EQ(form1().Shape1.Left, 14660);
    EXPECT_EQ(form1().Shape1.Top, 10820);
    EXPECT_EQ(form1().Shape1.Width, 300);
    EXPECT_EQ(form1().Shape1.FillColor, tk::Rgb(255, 128, 0));

    EXPECT_EQ(VisibleTicks(form1(), 0, 181), 182);
    for (int n = 0; n < 182; ++n) {
        EXPECT_EQ(form1().Line1[n].BorderColor, 0);
        EXPECT_EQ(form1().Line1[n].BorderWidth, 1);
    }
    for (auto* labels : {&form1().Label1, &form1().Label2}) {
        for (int k = 0; k < labels->Count(); ++k) {
            EXPECT_TRUE((*labels)[k].Visible);
            EXPECT_EQ((*labels)[k].ForeColor, 0);
            EXPECT_EQ((*labels)[k].BackColor, KeyColor);
            // The caption is the label's index, 0 at the origin.
            EXPECT_EQ((*labels)[k].Caption.get(), std::to_string(k));
        }
    }
    // The last horizontal tick is 100 steps from the origin: 14660 - 100 * 75.
    EXPECT_EQ(form1().Line1[100].X1, 7160);  // laid out at 75 twips
    EXPECT_THAT(CheckedItems(form2().mnMenu), ElementsAre("mnBoth", "mnHUTOSA1"));
    EXPECT_FALSE(form2().IsVisible());
    EXPECT_EQ(state().bdType.ToText(), "both");
}

TEST_F(RulerTest, StartUpKeysOutTheBackgroundAndKeepsTheWindowOnTop) {
    Start();
    // The whole list is compared, so one more request, or the same two in another order, fails the
    // test.
    EXPECT_THAT(platform.windowRequests,
                ElementsAre("Form1 key " + std::to_string(KeyColor), "Form1 on top"));
    EXPECT_EQ(form1().ColorKey(), KeyColor);
    // The version box gets its window only when it is first shown.
    EXPECT_THAT(platform.realised, ElementsAre("Form1"));
}

// What a settings file must lead to. Thickness, colour and spacing are the values in force after
// the start-up, so a row with an unusable entry expects the default there: 1, 0 and 75.
struct SettingsCase {
    const char* name;
    std::string file;
    std::vector<std::string> checked;
    int horizontalTicks, verticalTicks;
    bool label1Visible, label2Visible;
    std::int16_t thickness;
    tk::Color color;
    std::int16_t spacing;
    // An unknown orientation is replaced in the state as well, so "Yoko" with a capital reads back
    // as "both".
    std::string bdType;  // after the start-up
};

class StartUpFromFile : public RulerTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(StartUpFromFile, AppliesTheSettings) {
    const SettingsCase& c = GetParam();
    StartWith(c.file);
    EXPECT_EQ(CheckedItems(form2().mnMenu), c.checked);
    EXPECT_EQ(VisibleTicks(form1(), 0, 100), c.horizontalTicks);
    EXPECT_EQ(VisibleTicks(form1(), 101, 181), c.verticalTicks);
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(form1().Label1[k].Visible, c.label1Visible) << k;
    }
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(form1().Label2[k].Visible, c.label2Visible) << k;
    }
    // Hidden ticks are checked too: they carry the colour and thickness even while their scale is
    // not shown.
    for (int n = 0; n < 182; ++n) {
        EXPECT_EQ(form1().Line1[n].BorderWidth, c.thickness);
        EXPECT_EQ(form1().Line1[n].BorderColor, c.color);
    }
    EXPECT_EQ(form1().Label2[8].ForeColor, c.color);
    EXPECT_EQ(form1().HScroll1.Value, c.spacing);
    // With a spacing of 120 and the default origin at 14660 this is 2660 twips into the window.
    EXPECT_EQ(form1().Line1[100].X1, form1().OriginX - 100 * c.spacing);
    EXPECT_EQ(state().bdType.ToText(), c.bdType);
    // The chosen colour is for ticks and digits; the square stays orange in every case.
    EXPECT_EQ(form1().Shape1.FillColor, tk::Rgb(255, 128, 0));
}

// One row a case: file, check marks, visible ticks (horizontal, vertical), labels visible
// (horizontal, vertical), thickness, colour, spacing, orientation after the start-up.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpFromFile,
    ::testing::Values(
        SettingsCase{"Sample", "WindowX=-1200\r\nWindowY=-450\r\nbdType=yoko\r\nbdColor=255\r\nbdWidth=120\r\nbdSize=2\r\n",
                     {"mnYoko", "mnHUTOSA2"}, 101, 0, true, false, 2, 255, 120, "yoko"},
        SettingsCase{"YokoThree", "bdType=yoko\r\nbdSize=3\r\n",
                     {"mnYoko", "mnHUTOSA3"}, 101, 0, true, false, 3, 0, 75, "yoko"},
        SettingsCase{"Tate", "bdType=tate\r\n",
                     {"mnTate", "mnHUTOSA1"}, 0, 81, false, true, 1, 0, 75, "tate"},
        SettingsCase{"ThicknessSixIsPastTheMenuSoHasNoCheckMark", "bdType=yoko\r\nbdSize=6\r\n",
                     {"mnYoko"}, 101, 0, true, false, 6, 0, 75, "yoko"},
        SettingsCase{"ThicknessSevenHasNoCheckMark", "bdType=both\r\nbdSize=7\r\n",
                     {"mnBoth"}, 101, 81, true, true, 7, 0, 75, "both"},
        SettingsCase{"UnknownOrientationBecomesBoth", "bdType=Yoko\r\n",
                     {"mnBoth", "mnHUTOSA1"}, 101, 81, true, true, 1, 0, 75, "both"},
        SettingsCase{"EmptyFileGivesTheDefaults", "",
                     {"mnBoth", "mnHUTOSA1"}, 101, 81, true, true, 1, 0, 75, "both"},
        SettingsCase{"KeyColorIsAColourLikeAnyOther", "bdType=tate\r\nbdColor=8224125\r\n",
                     {"mnTate", "mnHUTOSA1"}, 0, 81, false, true, 1, KeyColor, 75, "tate"},
        SettingsCase{"UnusableValuesFallBack", "bdType=yoko\r\nbdColor=-5\r\nbdWidth=301\r\nbdSize=0\r\n",
                     {"mnYoko", "mnHUTOSA1"}, 101, 0, true, false, 1, 0, 75, "yoko"},
        SettingsCase{"NonNumbersFallBack", "bdColor=red\r\nbdWidth= 120\r\nbdSize=2.0\r\nbdType=both\r\n",
                     {"mnBoth", "mnHUTOSA1"}, 101, 81, true, true, 1, 0, 75, "both"},
        SettingsCase{"LfLineEnds", "bdType=tate\nbdWidth=10\nbdSize=5\n",
                     {"mnTate", "mnHUTOSA5"}, 0, 81, false, true, 5, 0, 10, "tate"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(RulerTest, SavedPositionIsAppliedEvenWithMostOfTheScalesOffTheScreen) {
    // The origin square comes to 660, 820 on the screen, so it can still be grabbed and the place
    // is kept.
    StartWith("WindowX=-14000\r\nWindowY=-10000\r\n");
    EXPECT_EQ(form1().Left, -14000);
    EXPECT_EQ(form1().Top, -10000);
    EXPECT_EQ(form1().Width(), 15360);  // the size stays the screen's
}

TEST_F(RulerTest, PositionThatIsNoNumberLeavesTheWindowWhereItWas) {
    // Neither the word before 30 nor the lone minus sign after it displaces the 30, though the key
    // is repeated. An exponent does not count as a number here, so Top stays 0.
    StartWith("WindowX=abc\r\nWindowY=1e5\r\nWindowX=30\r\nWindowX=-\r\n");
    EXPECT_EQ(form1().Left, 30);
    EXPECT_EQ(form1().Top, 0);
}

TEST_F(RulerTest, LayoutUsesTheScrollBarValueNotTheSettingsText) {
    // The leading zero tells the two sources apart: the bar holds the number 120, the setting
    // keeps the text as it was read.
    StartWith("bdWidth=0120\r\n");
    EXPECT_EQ(form1().HScroll1.Value, 120);
    EXPECT_EQ(state().bdWidth.ToText(), "0120");
    // 80 steps of 120 above the origin, 10820 - 9600 = 1220.
    EXPECT_EQ(form1().Line1[101].Y1, form1().OriginY - 80 * 120);
}

TEST_F(RulerTest, StartUpOnAHighDpiScreenStillPlacesTheOriginInTwips) {
    platform.screen = {3840, 2160};
    platform.twipsPerPixel = 7.5f;  // 192 DPI
    Start();
    // 3840 pixels at 7.5 twips. The origin keeps its 700 twips from the edges, which are about 93
    // pixels here instead of 47.
    EXPECT_EQ(form1().Width(), 28800);
    EXPECT_EQ(form1().OriginX, 28100);
    EXPECT_EQ(form1().OriginY, 15500);
}

}  // namespace
}  // namespace zumetra::testing
