/*
 * Drives Form2, which is both the version box and the owner of the menu's check marks, through
 * menu picks, button presses and close requests. It is loaded hidden at the start, and hiding it
 * keeps it loaded with its marks; unloading it loses them. The results are read from the form and
 * from what the test platform recorded.
 */
#include "ruler_fixture.h"

namespace zumetra::testing {
namespace {

class AboutBoxTest : public RulerTest {
  protected:
    void SetUp() override { Start(); }
};

TEST_F(AboutBoxTest, LoadsHiddenWithTheVersionTexts) {
    EXPECT_TRUE(program.IsForm2Loaded());
    EXPECT_FALSE(form2().IsVisible());
    EXPECT_EQ(form2().Caption.get(), "Zumetra ver1.0");
    EXPECT_EQ(form2().Label1.Caption.get(), "Zumetra ver1.0");
    EXPECT_EQ(form2().Frame1.Caption.get(), "ﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_TRUE(form2().Command1.Default);
}

// The box's one button is both: Enter and Escape hide it, as a click on it does.
TEST_F(AboutBoxTest, EnterAndEscapePressOk) {
    for (auto button : {&tk::Form::DefaultButton, &tk::Form::CancelButton}) {
        // The press before hid the box, so it is opened again for the second button.
        Pick("mnVersion");
        ASSERT_EQ((form2().*button)(), &form2().Command1);
        (form2().*button)()->Press();
        EXPECT_FALSE(form2().IsVisible());
    }
}

TEST_F(AboutBoxTest, VersionItemShowsOneBoxAndOkHidesIt) {
    Pick("mnVersion");
    Pick("mnVersion");
    EXPECT_TRUE(form2().IsVisible());
    // Two picks leave a single "Form2" entry: the second one reuses the window.
    EXPECT_EQ(platform.realised, (std::vector<std::string>{"Form1", "Form2"}));
    form2().Command1.Click();
    EXPECT_FALSE(form2().IsVisible());
    EXPECT_TRUE(program.IsForm2Loaded());
}

TEST_F(AboutBoxTest, TheUsersCloseOnlyHidesAndKeepsTheCheckMarks) {
    Pick("mnYoko");
    Pick("mnVersion");
    // False means that the unload is refused, so the form and its marks live on.
    EXPECT_FALSE(form2().RaiseQueryUnload(tk::vbFormControlMenu));
    EXPECT_FALSE(form2().IsVisible());
    EXPECT_TRUE(form2().mnYoko.Checked);
    Pick("mnVersion");
    EXPECT_TRUE(form2().IsVisible());
    EXPECT_EQ(form2().Label1.Caption.get(), "Zumetra ver1.0");
    EXPECT_TRUE(platform.destroyed.empty());
}

TEST_F(AboutBoxTest, ACloseOfAnotherKindUnloadsAndTheNextUseLoadsAfresh) {
    Pick("mnYoko");
    EXPECT_TRUE(form2().RaiseQueryUnload(tk::vbAppWindows));
    EXPECT_FALSE(program.IsForm2Loaded());
    EXPECT_EQ(platform.destroyed, std::vector<std::string>{"Form2"});
    Pick("");  // the menu's first use since then loads the window again
    EXPECT_TRUE(program.IsForm2Loaded());
    // The mark belonged to the unloaded form, while the orientation is kept in state() and
    // survives.
    EXPECT_FALSE(form2().mnYoko.Checked);
    EXPECT_EQ(form2().Caption.get(), "Zumetra ver1.0");
    EXPECT_EQ(state().bdType.ToText(), "yoko");
}

TEST_F(AboutBoxTest, ExitWhileTheBoxIsOpenSavesAndEnds) {
    Pick("mnVersion");
    Pick("mnEnd");
    EXPECT_EQ(platform.endedWith, 0);
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini").size(), 68u);
}

}  // namespace
}  // namespace zumetra::testing
