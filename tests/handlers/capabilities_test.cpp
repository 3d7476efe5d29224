#include <gmock/gmock.h>

#include "ruler_fixture.h"

namespace zumetra::testing {
namespace {

using ::testing::ElementsAreArray;

// A platform that cannot do one thing is not asked to: the ruler's model stays true to the
// screen, and the rest works as everywhere.
TEST_F(RulerTest, WhatThePlatformCannotDoIsNotAskedOfIt) {
    struct Case {
        const char* name;
        tk::Capabilities can;
        std::vector<std::string> requests;  // at the start-up and after a press
        bool moves;                         // by a drag and by an arrow
    };
    const std::string key = "Form1 key " + std::to_string(KeyColor);
    const Case cases[] = {
        {"everything", {}, {key, "Form1 on top", "Form1 focus", "Form1 on top"}, true},
        {"no keeping on top", {false, true, true, true}, {key, "Form1 focus"}, true},
        {"no placing",
         {true, false, true, true},
         {key, "Form1 on top", "Form1 focus", "Form1 on top"},
         false},
        {"no colour key",
         {true, true, false, true},
         {"Form1 on top", "Form1 focus", "Form1 on top"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessPlatform platform;
        platform.capabilities = c.can;
        Program program(platform);
        program.Start();
        Form1& form1 = program.form1();
        float x = form1.OriginX + 100, y = form1.OriginY + 100;
        form1.RaiseMouseDown(tk::vbLeftButton, 0, x, y);
        form1.RaiseMouseMove(tk::vbLeftButton, 0, x - 150, y - 90);
        form1.RaiseMouseUp(0);
        form1.RaiseKeyDown(tk::vbKeyLeft, 0);
        EXPECT_THAT(platform.windowRequests, ElementsAreArray(c.requests));
        EXPECT_EQ(form1.Left, c.moves ? -165 : 0);
        EXPECT_EQ(form1.Top, c.moves ? -90 : 0);
        EXPECT_EQ(form1.ColorKey().has_value(), c.can.keyColor);
    }
}

// Some window systems send the presses on keyed-out pixels to the window all the same: there
// they still open no menu and start no drag, as where they go to the window below.
TEST_F(RulerTest, WherePressesOnKeyedOutPixelsArriveTheyFallOnNothing) {
    platform.capabilities.shapeInput = false;
    Start();
    const float gapX = 3000, gapY = 3000;  // the desktop shows there
    form1().RaiseMouseDown(tk::vbRightButton, 0, gapX, gapY);
    form1().RaiseMouseUp(0);
    form1().RaiseMouseDown(tk::vbLeftButton, 0, gapX, gapY);
    form1().RaiseMouseMove(tk::vbLeftButton, 0, gapX + 150, gapY);
    form1().RaiseMouseUp(0);
    EXPECT_TRUE(platform.popups.empty());
    EXPECT_EQ(form1().Left, 0);
    EXPECT_EQ(platform.CountWindowRequests("Form1 focus"), 0);

    Pick("mnYoko");  // on the square
    EXPECT_EQ(platform.popups, std::vector<std::string>{"mnMenu"});
}

}  // namespace
}  // namespace zumetra::testing
