#include "program.h"

#include "form1.h"
#include "form2.h"

namespace zumetra {

Program::Program(tk::Platform& platform) : platform_(platform) {}

Program::~Program() = default;

void Program::Start() {
    form1_ = std::make_unique<Form1>(*this);
    form1_->Realise();
    form1_->RaiseLoad();
    form1_->Show();
}

void Program::End(int exitStatus) {
    platform_.EndProgram(exitStatus);
}

Form2& Program::form2() {
    if (!form2_) {
        form2_ = std::make_unique<Form2>(*this);
        form2_->OnUnload([this] {
            platform_.Destroy(*form2_);
            unloaded_.push_back(std::move(form2_));
        });
        form2_->Realise();
        form2_->RaiseLoad();
    }
    return *form2_;
}

}  // namespace zumetra
