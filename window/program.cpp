/*
 * Makes the program's two forms and ends the run. Load makes form1_ and must come before Show and
 * form2(), which use it; form2_ is made when first asked for, and anew after an unload.
 */
#include "program.h"

#include <cstdio>
#include <string>

#include "form1.h"
#include "form2.h"

namespace zumetra {

Program::Program(tk::Platform& platform) : platform_(platform) {}

Program::~Program() = default;

void Program::Load() {
    form1_ = std::make_unique<Form1>(*this);
    form1_->Realise();
    form1_->RaiseLoad();
}

void Program::Show() {
    form1_->Show();
}

void Program::End(int exitStatus) {
    platform_.EndProgram(exitStatus);
}

void Program::SaveAndEnd(Ending ending) {
    std::error_code error = form1().FileSave();
    if (!error) {
        End(0);
        return;
    }
    const std::string failed = "設定ファイル「Zumetra.ini」を保存できませんでした。";
    const std::string reason = "理由: " + error.message();
    if (ending == Ending::Attended) {
        platform_.ShowMessage(std::string(kVersionText), failed + "\n" + reason);
    } else {
        std::fprintf(stderr, "zumetra: %s%s\n", failed.c_str(), reason.c_str());
    }
    End(1);
}

Form2& Program::form2() {
    if (!form2_) {
        form2_ = std::make_unique<Form2>(platform_, *form1_);
        form2_->OnUnload([this] {
            // The form moves to unloaded_ instead of being destroyed, as its own handler is still
            // running; form2_ is left null, so the next call makes a new one.
            platform_.Destroy(*form2_);
            unloaded_.push_back(std::move(form2_));
        });
        form2_->Realise();
        form2_->RaiseLoad();
    }
    return *form2_;
}

RulerMenu& Program::menu() {
    return form2();
}

}  // namespace zumetra
