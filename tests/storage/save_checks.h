#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "call_recorder.h"
#include "model/settings_text.h"
#include "scratch_directory.h"
#include "storage/settings_file.h"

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
        EXPECT_TRUE(read == SettingsIn(old.substr(0, storage::kSettingsReadLimit)) ||
                    read == SettingsIn(next))
            << "killed before " << calls[stop] << ": \"" << ScratchDirectory::Read("Zumetra.ini")
            << "\"";
        Recorder after;
        after.thisProcessGone = true;
        ASSERT_FALSE(storage::WriteSettingsFile(next));
        EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"})
            << "killed before " << calls[stop];
    }
}

inline const std::string kOldSettings =
    "WindowX=-1200\r\nWindowY=-450\r\nbdType=yoko\r\nbdColor=255\r\nbdWidth=120\r\nbdSize=2\r\n";
inline const std::string kNewSettings =
    "WindowX=0\r\nWindowY=0\r\nbdType=both\r\nbdColor=0\r\nbdWidth=75\r\nbdSize=1\r\n";

// The calls a save of the settings makes where no file was, over an old file, and in place
// where the directory refuses the new file (refusal being that call failing with error).
template <class Recorder>
void ExpectCallsInTheirOrder(const std::string& refusal, int error,
                             const std::vector<std::string>& newFile,
                             const std::vector<std::string>& overAnOldFile,
                             const std::vector<std::string>& inPlace) {
    struct Case {
        const char* name;
        bool oldFile;
        bool directoryRefuses;
        const std::vector<std::string>& calls;
    };
    for (const Case& c : {Case{"a new file", false, false, newFile},
                          Case{"over an old file", true, false, overAnOldFile},
                          Case{"in place", true, true, inPlace}}) {
        std::filesystem::remove("Zumetra.ini");
        if (c.oldFile) {
            ScratchDirectory::Write("Zumetra.ini", kOldSettings);
        }
        Recorder recorder;
        if (c.directoryRefuses) {
            recorder.Fail(refusal, error);
        }
        std::error_code failed = storage::WriteSettingsFile(kNewSettings);
        EXPECT_FALSE(failed) << c.name << ": " << failed.message();
        EXPECT_EQ(recorder.calls, c.calls) << c.name;
        EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), kNewSettings) << c.name;
        EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"}) << c.name;
    }
}

// A kill at any moment of a save, by a new file or in place over a longer or a shorter one.
// The longer old file's tail holds whole lines that would override new values if left behind.
template <class Recorder>
void ExpectOldOrNewWhereverKilled(const std::string& refusal, int error) {
    struct Case {
        const char* name;
        std::string old;
        bool directoryRefuses;
    };
    const std::string longer =
        kOldSettings + "\r\n; kept by hand\r\nbdWidth=300\r\nbdType=tate\r\n";
    // Past what a reader reads, the old text ends with other values.
    std::string huge = longer;
    huge.resize(storage::kSettingsReadLimit - 12, '\n');
    huge += "bdSize=4\r\n\r\nbdSize=3\r\n";
    for (const Case& c : {Case{"a new file", kOldSettings, false}, Case{"in place", longer, true},
                          Case{"in place over a shorter file", "bdSize=5\r\n", true},
                          Case{"in place over a file longer than is read", huge, true}}) {
        SCOPED_TRACE(c.name);
        ExpectOldOrNewWhereverStopped<Recorder>(c.old, kNewSettings, [&](Recorder& recorder) {
            if (c.directoryRefuses) {
                recorder.Fail(refusal, error);
            }
        });
    }
}

}  // namespace zumetra::testing
