#include "qt/desktop_quirks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zumetra::qt {
namespace {

TEST(DesktopQuirksTest, EachDesktopGetsItsOwnWorkarounds) {
    struct Case {
        DesktopReport report;
        const char* expected;
    };
    const Case cases[] = {
        // A plain X server needs none, whatever its window manager.
        {{false, ""}, "none"},
        {{false, "KWin"}, "none"},
        {{false, "GNOME Shell"}, "none"},
        {{false, "wlroots wm"}, "none"},
        {{true, "KWin"}, "keyboard-grab,kwin-keyboard"},
        {{true, "GNOME Shell"}, "keyboard-grab,input-region-redraw"},
        {{true, "Mutter (Muffin)"}, "keyboard-grab,input-region-redraw"},
        {{true, "wlroots wm"}, "keyboard-grab,map-as-utility"},
        // An XWayland whose window manager is unknown, or says nothing: only the keyboard.
        {{true, "Weston WM"}, "keyboard-grab"},
        {{true, ""}, "keyboard-grab"},
        {{true, "KWin 6"}, "keyboard-grab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report.windowManager + (c.report.xwayland ? " on XWayland" : " on X"));
        EXPECT_EQ(NamesOf(QuirksFor(c.report)), c.expected);
    }
}

TEST(DesktopQuirksTest, TheOverrideSetsReplacesOrChangesTheChoice) {
    const Quirks kwin = QuirksFor({true, "KWin"});
    struct Case {
        const char* list;
        const char* expected;
        std::vector<std::string> unknown;
    };
    const Case cases[] = {
        {"", "keyboard-grab,kwin-keyboard", {}},
        {" , ,", "keyboard-grab,kwin-keyboard", {}},
        {"none", "none", {}},
        {"map-as-utility", "map-as-utility", {}},
        {" map-as-utility ,keyboard-grab", "keyboard-grab,map-as-utility", {}},
        {"+input-region-redraw", "keyboard-grab,kwin-keyboard,input-region-redraw", {}},
        {"-kwin-keyboard", "keyboard-grab", {}},
        {"-kwin-keyboard,+map-as-utility", "keyboard-grab,map-as-utility", {}},
        // A bare name anywhere starts from nothing; signed names then add or take away.
        {"+keyboard-grab,map-as-utility", "keyboard-grab,map-as-utility", {}},
        {"none,+map-as-utility", "map-as-utility", {}},
        {"map-as-utility,-map-as-utility", "none", {}},
        // A name it does not know is reported and changes nothing.
        {"kwin-keybaord", "keyboard-grab,kwin-keyboard", {"kwin-keybaord"}},
        {"+bogus,-,-none,-kwin-keyboard", "keyboard-grab", {"+bogus", "-", "-none"}},
        {"KEYBOARD-GRAB", "keyboard-grab,kwin-keyboard", {"KEYBOARD-GRAB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const QuirksChoice choice = WithOverride(kwin, c.list);
        EXPECT_EQ(NamesOf(choice.quirks), c.expected);
        EXPECT_EQ(choice.unknown, c.unknown);
    }
}

// The debug line's names are what the override takes: any choice printed can be forced again.
TEST(DesktopQuirksTest, EveryChoiceReadsBackFromItsNames) {
    for (int bits = 0; bits < 16; ++bits) {
        const Quirks quirks{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
        SCOPED_TRACE(NamesOf(quirks));
        const QuirksChoice choice = WithOverride(QuirksFor({true, "KWin"}), NamesOf(quirks));
        EXPECT_EQ(choice.quirks, quirks);
        EXPECT_TRUE(choice.unknown.empty());
    }
}

}  // namespace
}  // namespace zumetra::qt
