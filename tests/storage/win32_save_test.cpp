// The durable save's system calls on Windows, seen through a stand-in for the system that
// passes each call on to it.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "call_recorder.h"
#include "save_checks.h"
#include "scratch_directory.h"
#include "storage/durable_file.h"
#include "storage/failure.h"
#include "storage/settings_file.h"
#include "storage/win32_calls.h"

namespace zumetra::testing {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;
using System = storage::win32::Calls;

class Recorder : public System, public CallRecorder {
  public:
    HANDLE Create(const wchar_t* path, DWORD access, DWORD share, DWORD disposition,
                  DWORD flags) override {
        std::string call = "Create " + Named(path);
        if (Failed(Enter(call + (disposition == CREATE_NEW ? " new" : "")))) {
            return INVALID_HANDLE_VALUE;
        }
        HANDLE file = System::Create(path, access, share, disposition, flags);
        roles_[file] = Named(path);
        return file;
    }
    BOOL Close(HANDLE file) override {
        bool failed = Failed(Enter("Close " + roles_[file]));
        roles_.erase(file);
        return failed ? FALSE : System::Close(file);
    }
    DWORD Attributes(const wchar_t* path) override {
        return Failed(Enter("Attributes " + Named(path))) ? INVALID_FILE_ATTRIBUTES
                                                          : System::Attributes(path);
    }
    BOOL AttributesAndTimes(const wchar_t* path, WIN32_FILE_ATTRIBUTE_DATA* data) override {
        return !Failed(Enter("AttributesAndTimes " + Named(path))) &&
               System::AttributesAndTimes(path, data);
    }
    BOOL SetAttributesAndTimes(HANDLE file, FILE_BASIC_INFO* basic) override {
        return !Failed(Enter("SetAttributesAndTimes " + roles_[file])) &&
               System::SetAttributesAndTimes(file, basic);
    }
    BOOL Size(HANDLE file, LARGE_INTEGER* size) override {
        return !Failed(Enter("Size " + roles_[file])) && System::Size(file, size);
    }
    BOOL Seek(HANDLE file, LARGE_INTEGER offset) override {
        at_ = static_cast<std::uintmax_t>(offset.QuadPart);
        return !Failed(Enter("Seek " + roles_[file])) && System::Seek(file, offset);
    }
    BOOL Write(HANDLE file, const void* bytes, DWORD count, DWORD* wrote) override {
        if (Failed(Enter("Write " + roles_[file]))) {
            return FALSE;
        }
        if (auto kept = Cut(at_, count)) {
            System::Write(file, bytes, static_cast<DWORD>(*kept), wrote);
            throw Killed{};
        }
        return System::Write(file, bytes, count, wrote);
    }
    BOOL Flush(HANDLE file) override {
        return !Failed(Enter("Flush " + roles_[file])) && System::Flush(file);
    }
    BOOL SetEnd(HANDLE file) override {
        return !Failed(Enter("SetEnd " + roles_[file])) && System::SetEnd(file);
    }
    BOOL Replace(const wchar_t* replaced, const wchar_t* replacement,
                 const wchar_t* backup) override {
        std::string call = "Replace " + Named(replaced) + " " + Named(replacement);
        call += backup != nullptr ? " backup " + Named(backup) : "";
        return !Failed(Enter(call)) && System::Replace(replaced, replacement, backup);
    }
    BOOL LockFarByte(HANDLE file) override {
        return !Failed(Enter("LockFarByte " + roles_[file])) && System::LockFarByte(file);
    }
    BOOL AttributeTag(HANDLE file, FILE_ATTRIBUTE_TAG_INFO* tag) override {
        return !Failed(Enter("AttributeTag " + roles_[file])) && System::AttributeTag(file, tag);
    }
    DWORD FinalPath(HANDLE file, wchar_t* path, DWORD size) override {
        return Failed(Enter("FinalPath " + roles_[file])) ? 0 : System::FinalPath(file, path, size);
    }
    BOOL MarkForDeletion(HANDLE file) override {
        return !Failed(Enter("MarkForDeletion " + roles_[file])) && System::MarkForDeletion(file);
    }
    BOOL Move(const wchar_t* from, const wchar_t* to, DWORD flags) override {
        std::string call = "Move " + Named(from) + " " + Named(to);
        if ((flags & MOVEFILE_WRITE_THROUGH) != 0) {
            call += " write-through";
        }
        return !Failed(Enter(call)) && System::Move(from, to, flags);
    }
    BOOL Delete(const wchar_t* path) override {
        return !Failed(Enter("Delete " + Named(path))) && System::Delete(path);
    }
    bool ProcessRuns(DWORD id) override {
        return !(thisProcessGone && id == GetCurrentProcessId()) && System::ProcessRuns(id);
    }
    void Pause(DWORD milliseconds) override {
        Enter("Pause");
        System::Pause(milliseconds);
    }

  private:
    // The error goes where GetLastError finds it, as after a real failed call. Zero leaves the
    // last error alone.
    static bool Failed(int error) {
        if (error != 0) {
            SetLastError(static_cast<DWORD>(error));
        }
        return error != 0;
    }
    static std::string Named(const wchar_t* path) {
        // The directory check asks the file system directly, so it adds no entry of its own to the
        // recorded calls.
        return Role(fs::path(path).string(), fs::is_directory(path));
    }

    std::map<HANDLE, std::string> roles_;
    std::uintmax_t at_ = 0;
    // Declared last, so it is set up after roles_ exists and torn down before roles_ goes.
    storage::win32::UsingCalls using_{*this};
};

// The new file is made exclusively, written and flushed, then put in place: renamed with
// write-through where no file was, by ReplaceFileW over an old one.
const Calls kNewFile = {
    "Attributes Zumetra.ini",
    "Create temporary new",
    "AttributesAndTimes Zumetra.ini",
    "Seek temporary",
    "Write temporary",
    "Flush temporary",
    "Close temporary",
    "Attributes Zumetra.ini",
    "Attributes Zumetra.ini",
    "Move temporary Zumetra.ini write-through",
};
// The old file's attributes and creation time are given to the new one first. The old file
// leaves through a backup name made for it, which goes after, through a handle checked to be
// a regular file of that very name.
const Calls kOverAnOldFile = {
    "Attributes Zumetra.ini",
    "Create temporary new",
    "AttributesAndTimes Zumetra.ini",
    "SetAttributesAndTimes temporary",
    "Seek temporary",
    "Write temporary",
    "Flush temporary",
    "Close temporary",
    "Attributes Zumetra.ini",
    "Create temporary new",
    "Close temporary",
    "Attributes Zumetra.ini",
    "Replace Zumetra.ini temporary backup temporary",
    "Create directory",
    "FinalPath directory",
    "Close directory",
    "Create temporary",
    "AttributeTag temporary",
    "FinalPath temporary",
    "MarkForDeletion temporary",
    "Close temporary",
};
// Where the directory refuses the new file: the file opened and locked; a copy of the new
// lines written where it is read last and flushed, the lines written at the start and
// flushed, then the file cut and flushed again.
const Calls kInPlace = {
    "Attributes Zumetra.ini",  "Create temporary new", "Create Zumetra.ini", "Size Zumetra.ini",
    "LockFarByte Zumetra.ini", "Seek Zumetra.ini",     "Write Zumetra.ini",  "Flush Zumetra.ini",
    "Seek Zumetra.ini",        "Write Zumetra.ini",    "Flush Zumetra.ini",  "Seek Zumetra.ini",
    "SetEnd Zumetra.ini",      "Flush Zumetra.ini",    "Close Zumetra.ini",
};

const std::string kReplace = "Replace Zumetra.ini temporary backup temporary";
const std::string& kOld = kOldSettings;
const std::string& kNew = kNewSettings;

// Every test gets its own empty current directory, which is why the bare name "Zumetra.ini" is
// enough throughout.
class Win32SaveTest : public ::testing::Test {
  protected:
    ScratchDirectory directory;
};

TEST_F(Win32SaveTest, TheCallsComeInTheirOrder) {
    // The refused creation is what leads to kInPlace: its second entry fails, and the third opens
    // Zumetra.ini itself.
    ExpectCallsInTheirOrder<Recorder>("Create temporary new", ERROR_ACCESS_DENIED, kNewFile,
                                      kOverAnOldFile, kInPlace);
}

TEST_F(Win32SaveTest, AKillAtAnyMomentLeavesTheOldOrTheNewSettingsAndNoDebrisLasts) {
    ExpectOldOrNewWhereverKilled<Recorder>("Create temporary new", ERROR_ACCESS_DENIED);
}

TEST_F(Win32SaveTest, AReadOnlyFileFailsAtOnceWithItsReason) {
    struct Case {
        const char* name;
        bool readOnlyBefore;  // else made read-only just before it is replaced
    };
    for (const Case& c :
         {Case{"read-only before the save", true}, Case{"made read-only during the save", false}}) {
        SetFileAttributesW(L"Zumetra.ini", FILE_ATTRIBUTE_NORMAL);
        ScratchDirectory::Write("Zumetra.ini", kOld);
        if (c.readOnlyBefore) {
            SetFileAttributesW(L"Zumetra.ini", FILE_ATTRIBUTE_READONLY);
        }
        Recorder recorder;
        recorder.before = [](const std::string& call) {
            if (call == kReplace) {
                SetFileAttributesW(L"Zumetra.ini", FILE_ATTRIBUTE_READONLY);
            }
        };
        recorder.Fail(kReplace, ERROR_ACCESS_DENIED);
        std::error_code error = storage::WriteSettingsFile(kNew);
        EXPECT_EQ(error, storage::ReadOnlyFile()) << c.name;
        EXPECT_FALSE(error.message().empty()) << c.name;
        EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "Pause"), 0) << c.name;
        EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), kOld) << c.name;
        EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"}) << c.name;
    }
    SetFileAttributesW(L"Zumetra.ini", FILE_ATTRIBUTE_NORMAL);
}

// A file being scanned or deleted refuses for a moment with these.
TEST_F(Win32SaveTest, SharingAndLockViolationsAndAccessDeniedOnAWritableFileAreRetried) {
    for (int refusal : {ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION, ERROR_ACCESS_DENIED,
                        ERROR_UNABLE_TO_REMOVE_REPLACED}) {
        ScratchDirectory::Write("Zumetra.ini", kOld);
        Recorder recorder;
        recorder.Fail(kReplace, refusal, 2);
        EXPECT_FALSE(storage::WriteSettingsFile(kNew)) << refusal;
        EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "Pause"), 2) << refusal;
        EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), kNew) << refusal;
    }
}

// ReplaceFileW may fail having removed the old file and left the new one under its own name.
TEST_F(Win32SaveTest, AReplaceThatLostTheOldFilePutsTheNewOneInPlaceNext) {
    ScratchDirectory::Write("Zumetra.ini", kOld);
    Recorder recorder;
    recorder.before = [](const std::string& call) {
        if (call == kReplace) {
            DeleteFileW(L"Zumetra.ini");
        }
    };
    recorder.Fail(kReplace, ERROR_UNABLE_TO_MOVE_REPLACEMENT, 1);
    EXPECT_FALSE(storage::WriteSettingsFile(kNew));
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), kNew);
    EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"});
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(),
                         "Move temporary Zumetra.ini write-through"),
              1);
}

// Asks Windows directly and not through the recorder's calls, so the check does not lean on the
// code under test.
FILETIME CreationTime(const wchar_t* path) {
    HANDLE file = CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME created{};
    GetFileTime(file, &created, nullptr, nullptr);
    CloseHandle(file);
    return created;
}

TEST_F(Win32SaveTest, TheReplacedFileKeepsItsAttributesAndCreationTime) {
    ScratchDirectory::Write("Zumetra.ini", kOld);
    // 2001-01-01, long before any file made by the test.
    const FILETIME created{0x2c3f8000, 0x01c07385};
    // The handle shares nothing, so it has to be closed before the time is read back and before
    // the save opens the file.
    HANDLE file =
        CreateFileW(L"Zumetra.ini", FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_TRUE(SetFileTime(file, &created, nullptr, nullptr));
    CloseHandle(file);
    // SetFileTime can report success without any effect, so the time is read back to learn whether
    // the comparison at the end means anything.
    FILETIME set = CreationTime(L"Zumetra.ini");
    bool settable =
        set.dwHighDateTime == created.dwHighDateTime && set.dwLowDateTime == created.dwLowDateTime;
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(L"Zumetra.ini", kept));

    ASSERT_FALSE(storage::WriteSettingsFile(kNew));

    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), kNew);
    // The mask leaves out other bits the system may have set on the file.
    EXPECT_EQ(GetFileAttributesW(L"Zumetra.ini") & kept, kept);
    FILETIME after = CreationTime(L"Zumetra.ini");
    // Done before the skip below, which returns from the test at once. The creation time has been
    // read by then, and the checks on text and attributes have already counted.
    SetFileAttributesW(L"Zumetra.ini", FILE_ATTRIBUTE_NORMAL);
    if (!settable) {
        GTEST_SKIP() << "this system (Wine on Linux) cannot set a file's creation time";
    }
    EXPECT_EQ(after.dwHighDateTime, created.dwHighDateTime);
    EXPECT_EQ(after.dwLowDateTime, created.dwLowDateTime);
}

// A temporary file names the process that made it: it goes once that process is gone and no
// one holds it open.
TEST_F(Win32SaveTest, TheNextSaveRemovesWhatKilledSavesLeftAndNothingElse) {
    // Near misses of the form Zumetra.ini.PROCESS.NUMBER.tmp: both numbers absent, one absent, a
    // process that is not a number, something after .tmp, and another file's name. A looser match
    // in the cleanup would delete one of them.
    const std::set<std::string> others = {
        "Zumetra.ini.tmp",        "Zumetra.ini.12.tmp", "Zumetra.ini.x.1.tmp",
        "Zumetra.ini.12.1.tmp.1", "Other.ini.12.1.tmp",
    };
    for (const std::string& name : others) {
        ScratchDirectory::Write(name, "other");
    }
    const std::string gone = "Zumetra.ini.999999996.";  // no process has that id
    ScratchDirectory::Write(gone + "1.tmp", "dead");
    ScratchDirectory::Write(gone + "2.tmp", "held");
    // Share mode 0 keeps others from deleting the file while this handle is open, even though its
    // process id belongs to no one.
    HANDLE held = CreateFileW(fs::path(gone + "2.tmp").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    // The test's own id stands for a running process. No recorder is in use here, so the real
    // process check decides.
    std::string running = "Zumetra.ini." + std::to_string(GetCurrentProcessId()) + ".3.tmp";
    ScratchDirectory::Write(running, "running");

    ASSERT_FALSE(storage::WriteSettingsFile(kNew));

    std::set<std::string> left = others;
    // Of the three well-formed leftovers only the one ending in "1.tmp" may vanish: its process is
    // gone and nobody holds it.
    left.insert({"Zumetra.ini", gone + "2.tmp", running});
    EXPECT_EQ(ScratchDirectory::FilesIn("."), left);
    // Kept open until the listing is done, and closed before the scratch directory is removed.
    CloseHandle(held);
}

// A link named like the leftover of a killed save, to a file outside the folder: the link may
// go, but never what it leads to. Opened as itself, such a link is a reparse point. (A Unix link,
// which Wine follows even then, is planted by the Wine end-to-end run.)
TEST_F(Win32SaveTest, ALinkNamedLikeALeftoverTemporaryNeverTakesItsTargetAlong) {
    fs::create_directory("outside");
    ScratchDirectory::Write("outside/kept.ini", "kept");
    const std::string planted = "Zumetra.ini.999999996.1.tmp";
    if (!CreateSymbolicLinkW(fs::path(planted).c_str(), fs::absolute("outside/kept.ini").c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        GTEST_SKIP() << "this system makes no symbolic link: error " << GetLastError();
    }
    ASSERT_FALSE(storage::WriteSettingsFile(kNew));
    EXPECT_EQ(ScratchDirectory::Read("outside/kept.ini"), "kept");
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), kNew);
}

}  // namespace
}  // namespace zumetra::testing
