/*
 * Picks menu items by name and follows each command to the ticks, labels and check marks, and on
 * to the file written at exit. The dialog's answer is set through a callback on the test platform,
 * which also records dialogs, messages and the exit status instead of ending the process.
 * Orientation is run once per menu item; the other tests cover thickness, colour, picks without a
 * command, and saving, both when it works and when it fails.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "ruler_fixture.h"

namespace zumetra::testing {
namespace {

using ::testing::HasSubstr;

class MenuCommandTest : public RulerTest {
  protected:
    // Returns all checked names in menu order, so comparing with a list of one name also proves
    // that no other item is checked.
    std::vector<std::string> Checked(tk::MenuItem& group) {
        std::vector<std::string> names;
        for (tk::MenuItem* item : group.Items) {
            if (item->Checked) {
                names.push_back(item->Name);
            }
        }
        return names;
    }
};

// One menu item with the text it stores and the scales it must leave visible.
struct OrientationCase {
    const char* item;
    const char* bdType;
    bool horizontal, vertical;
};

class OrientationTest : public MenuCommandTest,
                        public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(OrientationTest, ShowsItsScalesAndMovesTheCheckMark) {
    const OrientationCase& c = GetParam();
    // Starting from "tate" makes the other two items move the mark, while mnTate picks what is
    // already chosen.
    StartWith("bdType=tate\r\n");
    float before = form1().Line1[50].X1;
    // The second pick of the same item must keep its mark, not toggle it off.
    for (int repeat = 0; repeat < 2; ++repeat) {
        Pick(c.item);
        EXPECT_EQ(Checked(form2().mnDirection), std::vector<std::string>{c.item});
        EXPECT_EQ(state().bdType.ToText(), c.bdType);
        for (int n = 0; n < 182; ++n) {
            // Ticks 0 to 100 form the horizontal scale and 101 to 181 the vertical one.
            EXPECT_EQ(form1().Line1[n].Visible, n <= 100 ? c.horizontal : c.vertical) << n;
        }
        EXPECT_EQ(form1().Label1[10].Visible, c.horizontal);
        EXPECT_EQ(form1().Label2[8].Visible, c.vertical);
    }
    // Changing the orientation only shows or hides ticks; it does not move them.
    EXPECT_EQ(form1().Line1[50].X1, before);
    Pick("mnEnd");
    EXPECT_THAT(ScratchDirectory::Read("Zumetra.ini"),
                HasSubstr(std::string("bdType=") + c.bdType + "\r\n"));
}

// The item's name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Items, OrientationTest,
                         ::testing::Values(OrientationCase{"mnBoth", "both", true, true},
                                           OrientationCase{"mnYoko", "yoko", true, false},
                                           OrientationCase{"mnTate", "tate", false, true}),
                         [](const auto& info) { return std::string(info.param.item); });

TEST_F(MenuCommandTest, ThicknessReachesEveryTickHiddenOnesToo) {
    Start();
    // Hides the vertical ticks first, so that the loop below also covers ticks not on screen.
    Pick("mnYoko");
    Pick("mnHUTOSA3");
    Pick("mnHUTOSA3");
    EXPECT_EQ(Checked(form2().mnHUTOSA), std::vector<std::string>{"mnHUTOSA3"});
    for (int n = 0; n < 182; ++n) {
        EXPECT_EQ(form1().Line1[n].BorderWidth, 3) << n;
    }
    // Unlike bdType, the state keeps the thickness from the start; the 3 in the file shows that
    // the save does not take it from here.
    EXPECT_EQ(state().bdSize, model::RulerValue(std::int16_t{1}));
    Pick("mnEnd");
    EXPECT_THAT(ScratchDirectory::Read("Zumetra.ini"), HasSubstr("bdSize=3\r\n"));
}

TEST_F(MenuCommandTest, ColourDialogOpensOnTheCurrentColourAndCancelChangesNothing) {
    StartWith("bdColor=65280\r\n");
    Pick("mnColor");
    // The dialog must be offered the colour in use: 65280 is 255 * 256, pure green. No answer is
    // set, so no new colour comes back.
    EXPECT_EQ(platform.colorDialogs, std::vector<tk::Color>{65280});
    for (int n = 0; n < 182; ++n) {
        EXPECT_EQ(form1().Line1[n].BorderColor, 65280);
    }
    EXPECT_EQ(form1().Label1[0].ForeColor, 65280);
}

TEST_F(MenuCommandTest, ChosenColourReachesAllTicksAndLabelsWhateverTheOrientation) {
    Start();
    Pick("mnTate");
    platform.onColorDialog = [](tk::Color) { return tk::Rgb(255, 0, 0); };
    Pick("mnColor");
    for (int n = 0; n < 182; ++n) {
        // Red is the lowest byte of a colour, so Rgb(255, 0, 0) is 255.
        EXPECT_EQ(form1().Line1[n].BorderColor, 255) << n;
    }
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(form1().Label1[k].ForeColor, 255);
    }
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(form1().Label2[k].ForeColor, 255);
    }
    // The shape keeps its own orange, and the state keeps the colour from the start, as it does
    // with the thickness.
    EXPECT_EQ(form1().Shape1.FillColor, tk::Rgb(255, 128, 0));
    EXPECT_EQ(state().bdColor, model::RulerValue(std::int32_t{0}));
    EXPECT_TRUE(Checked(form2().mnDirection) == std::vector<std::string>{"mnTate"});
    Pick("mnEnd");
    EXPECT_THAT(ScratchDirectory::Read("Zumetra.ini"), HasSubstr("bdColor=255\r\n"));
}

TEST_F(MenuCommandTest, HeadersSeparatorsAndDismissingRaiseNothing) {
    Start();
    // The empty name stands for a menu closed without a choice.
    for (const char* pick : {"mnDirection", "mnHUTOSA", "mnbd1", "mnbd4", "mnMenu", ""}) {
        Pick(pick);
    }
    EXPECT_EQ(Checked(form2().mnDirection), std::vector<std::string>{"mnBoth"});
    EXPECT_EQ(Checked(form2().mnHUTOSA), std::vector<std::string>{"mnHUTOSA1"});
    EXPECT_FALSE(platform.endedWith.has_value());
    EXPECT_TRUE(platform.colorDialogs.empty());
}

TEST_F(MenuCommandTest, ExitAfterAFullSessionWritesTheSampleFile) {
    Start();
    form1().RaiseMouseDown(tk::vbLeftButton, 0, 14000, 10000);
    // The drag is 12800 - 14000 = -1200 and 9550 - 10000 = -450 twips, from a window at 0, 0;
    // these are the positions expected in the file.
    form1().RaiseMouseMove(tk::vbLeftButton, 0, 12800, 9550);
    form1().RaiseMouseUp(0);
    Pick("mnYoko");
    platform.onColorDialog = [](tk::Color) { return tk::Rgb(255, 0, 0); };
    Pick("mnColor");
    Pick("mnHUTOSA2");
    form1().HScroll1.Value = 120;
    Pick("mnEnd");
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"),
              "WindowX=-1200\r\nWindowY=-450\r\nbdType=yoko\r\nbdColor=255\r\nbdWidth=120\r\n"
              "bdSize=2\r\n");
    EXPECT_EQ(platform.endedWith, 0);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MenuCommandTest, ExitReplacesAFileWithOtherLinesByExactlySix) {
    // Of the two bdType lines the last one wins. Unknown lines are not carried over, and keys the
    // file lacked are written with their defaults.
    StartWith("junk\r\nbdType=tate\r\nbdType=yoko\r\nextra=1\r\n\r\n");
    Pick("mnEnd");
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"),
              "WindowX=0\r\nWindowY=0\r\nbdType=yoko\r\nbdColor=0\r\nbdWidth=75\r\nbdSize=1\r\n");
}

TEST_F(MenuCommandTest, FirstRunEndedAtOnceWritesTheDefaults) {
    Start();
    Pick("mnEnd");
    std::string file = ScratchDirectory::Read("Zumetra.ini");
    EXPECT_EQ(file,
              "WindowX=0\r\nWindowY=0\r\nbdType=both\r\nbdColor=0\r\nbdWidth=75\r\nbdSize=1\r\n");
    // 11 + 11 + 13 + 11 + 12 + 10 bytes, with two for each CR LF.
    EXPECT_EQ(file.size(), 68u);
}

TEST_F(MenuCommandTest, ClosingTheRulerWindowSavesAndEndsLikeTheExitCommand) {
    Start();
    Pick("mnTate");
    for (std::int16_t mode : {tk::vbFormControlMenu, tk::vbAppWindows}) {
        // Cleared so that the second close cannot pass on the status left by the first.
        platform.endedWith.reset();
        EXPECT_FALSE(form1().RaiseQueryUnload(mode));
        EXPECT_EQ(platform.endedWith, 0);
        EXPECT_THAT(ScratchDirectory::Read("Zumetra.ini"), HasSubstr("bdType=tate\r\n"));
    }
}

// A directory in the file's place cannot be replaced by a file, even by root.
TEST_F(MenuCommandTest, FailedSaveIsToldToTheUserAndEndsWithAFailureStatus) {
    // The inner directory keeps Zumetra.ini from being empty, so it cannot be removed as an empty
    // directory either.
    std::filesystem::create_directories("Zumetra.ini/keep");
    Start();
    Pick("mnEnd");
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_THAT(platform.messages[0], HasSubstr("Zumetra.ini"));
    EXPECT_THAT(platform.messages[0], HasSubstr("保存できませんでした"));
    EXPECT_EQ(platform.endedWith, 1);
    EXPECT_TRUE(std::filesystem::is_directory("Zumetra.ini/keep"));
    // The scratch directory must hold nothing else: a failed save may not leave a partly written
    // file behind.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_EQ(entry.path().filename(), "Zumetra.ini") << "left behind: " << entry.path();
    }
}

}  // namespace
}  // namespace zumetra::testing
