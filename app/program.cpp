/*
 * Creates the two windows, hands out the menu and ends the program with a status that tells
 * whether the settings were saved. Load comes first: Show, SaveAndEnd and form2 all dereference
 * form1_, which is null until then.
 */
#include "app/program.h"

#include <cstdio>
#include <string>

#include "app/form1.h"
#include "app/form2.h"
#include "storage/failure.h"
#include "storage/settings_file.h"

namespace zumetra {
namespace {

// Why a save failed, in the interface's language where the cause is a common one; else the
// system's own words.
std::string ReasonText(const std::error_code& error) {
    switch (storage::CauseOf(error)) {
        case storage::Cause::ReadOnly:
            return "読み取り専用です。";
        case storage::Cause::NoPermission:
            return "アクセスが拒否されました。";
        case storage::Cause::DiskFull:
            return "ディスクがいっぱいです。";
        case storage::Cause::NotARegularFile:
            return "通常のファイルではありません。";
        case storage::Cause::Held:
            return "ほかのプログラムが使用しています。";
        case storage::Cause::Other:
            break;
    }
    return error.message();
}

}  // namespace

Program::Program(tk::Platform& platform) : platform_(platform) {}

// Defined here, where Form1 and Form2 are complete types; the header only declares them, and
// unique_ptr needs the full type to delete.
Program::~Program() = default;

void Program::Load() {
    form1_ = std::make_unique<Form1>(platform_, *this);
    form1_->Realise();
    // form1_ must be set by now, because the start-up marks the menu items through Menu, which
    // builds Form2 on *form1_.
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
    const std::string failed = "フォルダー「" + storage::SettingsFolder() +
                               "」の設定ファイル「Zumetra.ini」を保存できませんでした。";
    // After a failed read at the start, FileSave returns that read's error, so the text says first
    // that the file is not overwritten and then why the read failed.
    const std::string reason =
        "理由: " +
        std::string(form1().UnreadAtStart() ? "起動時に読み込めなかったため、上書きしません。"
                                            : "") +
        ReasonText(error);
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
        // Destroy needs form2_ before the move empties it; the empty pointer then makes the next
        // call build a new Form2.
        form2_->OnUnload([this] {
            platform_.Destroy(*form2_);
            unloaded_.push_back(std::move(form2_));
        });
        form2_->Realise();
        form2_->RaiseLoad();
    }
    return *form2_;
}

RulerMenu& Program::Menu() {
    return form2();
}

}  // namespace zumetra
