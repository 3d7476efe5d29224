#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/form1.h"
#include "app/form2.h"
#include "app/program.h"
#include "headless_platform.h"
#include "scratch_directory.h"

namespace zumetra::testing {

// The whole program on the headless platform, in a scratch current directory. A test writes
// the settings file it wants, then calls Start.
class RulerTest : public ::testing::Test {
  protected:
    void Start(const std::string* settings = nullptr) {
        if (settings != nullptr) {
            ScratchDirectory::Write("Zumetra.ini", *settings);
        }
        program.Start();
    }
    void StartWith(const std::string& settings) { Start(&settings); }

    Form1& form1() { return program.form1(); }
    Form2& form2() { return program.form2(); }
    model::RulerState& state() { return program.module1().RulerState; }

    // Plays the user picking an item of the context menu opened by a right press.
    void Pick(const std::string& item) {
        platform.onPopupMenu = [item](tk::MenuItem&) { return item; };
        form1().RaiseMouseDown(tk::vbRightButton, 0, form1().OriginX + 10, form1().OriginY + 10);
        form1().RaiseMouseUp(0);
    }

    ScratchDirectory directory;
    HeadlessPlatform platform;
    Program program{platform};
};

}  // namespace zumetra::testing
