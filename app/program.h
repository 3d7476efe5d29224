#pragma once

#include <memory>
#include <vector>

#include "app/ruler_commands.h"
#include "model/ruler_state.h"
#include "toolkit/platform.h"

namespace zumetra {

class Form1;
class Form2;

// The program-wide module: the shared ruler state lives here for the whole run.
struct Module1 {
    model::RulerState RulerState;
};

// The running program: the one instance of each window and of the module. Form1 is loaded
// by Start; Form2 on its first use.
class Program : public RulerHost {
  public:
    explicit Program(tk::Platform& platform);
    ~Program();

    // Loads the ruler window, runs its start-up and shows it.
    void Start() {
        Load();
        Show();
    }
    // The two halves of Start, for a platform that must be ready for the ruler's endings
    // before its window shows: the window loaded and started up but not shown, then shown.
    void Load();
    void Show();
    // Ends the program at once, with no close events.
    void End(int exitStatus);
    void SaveAndEnd(Ending ending) override;
    model::RulerState& State() override { return module1_.RulerState; }
    // Form2's context menu, as the ruler sees it.
    RulerMenu& Menu() override;

    tk::Platform& platform() { return platform_; }
    Module1& module1() { return module1_; }
    Form1& form1() { return *form1_; }
    Form2& form2();
    bool IsForm2Loaded() const { return form2_ != nullptr; }

  private:
    tk::Platform& platform_;
    Module1 module1_;
    std::unique_ptr<Form1> form1_;
    std::unique_ptr<Form2> form2_;
    // An unloaded Form2 may still be running its own handler; it is kept until the end.
    std::vector<std::unique_ptr<Form2>> unloaded_;
};

}  // namespace zumetra
