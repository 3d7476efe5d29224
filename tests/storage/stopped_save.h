#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "call_recorder.h"
#include "scratch_directory.h"
#include "settings_file.h"
#include "settings_text.h"

namespace zumetra::testing {

using Values = std::map<std::string, std::string>;

// What the program's reader makes of a text: each key's last value.
inline Values SettingsIn(const std::string& text) {
    Values values;
    for (const model::SettingLine& line : model::ParseSettings(text)) {
        values[std::string(line.key->name)] = line.value;
    }
    return values;
}

// What the program reads from the settings file, nothing for none.
inline std::optional<Values> SettingsRead() {
    std::optional<std::string> text = storage::ReadSettingsFile();
    return text ? std::optional(SettingsIn(*text)) : std::nullopt;
}

// Saves next over the settings file holding old, stopped before each of the save's calls in
// turn as a kill would stop it: the file must read as the old settings or the new ones
// whatever the moment, and the next save must leave no other file. Recorder is the stand-in
// for the system (installed while it lives); arrange sets it up for each save.
template <class Recorder, class Arrange>
void ExpectOldOrNewWhereverStopped(const std::string& old, const std::string& next,
                                   Arrange arrange) {
    std::vector<std::string> calls;
    {
        ScratchDirectory::Write("Zumetra.ini", old);
        Recorder whole;
        arrange(whole);
        ASSERT_FALSE(storage::WriteSettingsFile(next));
        ASSERT_EQ(ScratchDirectory::Read("Zumetra.ini"), next);
        calls = whole.calls;
    }
    for (std::size_t stop = 0; stop < calls.size(); ++stop) {
        ScratchDirectory::Write("Zumetra.ini", old);
        {
            Recorder stopped;
            arrange(stopped);
            stopped.StopBefore(stop);
            EXPECT_THROW(storage::WriteSettingsFile(next), Killed);
        }
        std::optional<Values> read = SettingsRead();
        EXPECT_TRUE(read == SettingsIn(old) || read == SettingsIn(next))
            << "killed before " << calls[stop] << ": \"" << ScratchDirectory::Read("Zumetra.ini")
            << "\"";
        Recorder after;
        after.thisProcessGone = true;
        ASSERT_FALSE(storage::WriteSettingsFile(next));
        EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"})
            << "killed before " << calls[stop];
    }
}

}  // namespace zumetra::testing
