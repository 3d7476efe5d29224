// The durable save's system calls on POSIX systems, seen through a stand-in for the system
// that passes each call on to it.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "call_recorder.h"
#include "durable_file.h"
#include "posix_calls.h"
#include "save_checks.h"
#include "scratch_directory.h"
#include "settings_file.h"

namespace zumetra::testing {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

class Recorder : public storage::posix::Calls, public CallRecorder {
  public:
    int Open(const char* path, int flags, mode_t mode) override {
        std::string call = "open " + Named(path, (flags & O_DIRECTORY) != 0);
        call += (flags & O_EXCL) != 0 ? " new" : "";
        call += (flags & O_NOFOLLOW) != 0 ? " no-follow" : "";
        call += (flags & O_NONBLOCK) != 0 ? " non-blocking" : "";
        if (int error = Enter(call)) {
            return Failed(error);
        }
        int fd = storage::posix::Calls::Open(path, flags, mode);
        if (fd >= 0) {
            roles_[fd] = Named(path, (flags & O_DIRECTORY) != 0);
        }
        return fd;
    }
    int Close(int fd) override {
        int error = Enter("close " + roles_[fd]);
        roles_.erase(fd);
        return error != 0 ? Failed(error) : storage::posix::Calls::Close(fd);
    }
    int Lstat(const char* path, struct stat* status) override {
        int error = Enter("lstat " + Named(path, false));
        return error != 0 ? Failed(error) : storage::posix::Calls::Lstat(path, status);
    }
    int Fstat(int fd, struct stat* status) override {
        int error = Enter("fstat " + roles_[fd]);
        return error != 0 ? Failed(error) : storage::posix::Calls::Fstat(fd, status);
    }
    int Fchmod(int fd, mode_t mode) override {
        int error = Enter("fchmod " + roles_[fd]);
        return error != 0 ? Failed(error) : storage::posix::Calls::Fchmod(fd, mode);
    }
    int Flock(int fd, int operation) override {
        int error = Enter("flock " + roles_[fd]);
        return error != 0 ? Failed(error) : storage::posix::Calls::Flock(fd, operation);
    }
    ssize_t Pwrite(int fd, const void* bytes, std::size_t count, off_t offset) override {
        int error = Enter("pwrite " + roles_[fd]);
        return error != 0 ? Failed(error) : storage::posix::Calls::Pwrite(fd, bytes, count, offset);
    }
    int Fsync(int fd) override {
        int error = Enter("fsync " + roles_[fd]);
        return error != 0 ? Failed(error) : storage::posix::Calls::Fsync(fd);
    }
    int Ftruncate(int fd, off_t length) override {
        int error = Enter("ftruncate " + roles_[fd]);
        return error != 0 ? Failed(error) : storage::posix::Calls::Ftruncate(fd, length);
    }
    int Rename(const char* from, const char* to) override {
        int error = Enter("rename " + Named(from, false) + " " + Named(to, false));
        return error != 0 ? Failed(error) : storage::posix::Calls::Rename(from, to);
    }
    int Unlink(const char* path) override {
        int error = Enter("unlink " + Named(path, false));
        return error != 0 ? Failed(error) : storage::posix::Calls::Unlink(path);
    }

  private:
    static int Failed(int error) {
        errno = error;
        return -1;
    }
    static std::string Named(const char* path, bool directory) { return Role(path, directory); }

    std::map<int, std::string> roles_;
    storage::posix::UsingCalls using_{*this};
};

// The new file is made exclusively and locked, written and flushed, renamed over the old one
// while still open, and the directory is flushed after the rename.
const Calls kNewFile = {
    "lstat Zumetra.ini", "open temporary new no-follow",
    "flock temporary",   "fstat temporary",
    "lstat Zumetra.ini", "pwrite temporary",
    "fsync temporary",   "rename temporary Zumetra.ini",
    "open directory",    "fsync directory",
    "close directory",   "close temporary",
};
const Calls kOverAnOldFile = {
    "lstat Zumetra.ini",
    "open temporary new no-follow",
    "flock temporary",
    "fstat temporary",
    "lstat Zumetra.ini",
    "fchmod temporary",
    "pwrite temporary",
    "fsync temporary",
    "rename temporary Zumetra.ini",
    "open directory",
    "fsync directory",
    "close directory",
    "close temporary",
};
// Where the directory refuses the new file: the file opened without waiting on a FIFO and
// checked, the padded text written in one call and flushed, then cut and flushed again.
const Calls kInPlace = {
    "lstat Zumetra.ini",
    "open temporary new no-follow",
    "open Zumetra.ini no-follow non-blocking",
    "fstat Zumetra.ini",
    "pwrite Zumetra.ini",
    "fsync Zumetra.ini",
    "ftruncate Zumetra.ini",
    "fsync Zumetra.ini",
    "close Zumetra.ini",
};

// The call a directory that refuses new files fails.
const std::string kNewTemporary = "open temporary new no-follow";

const std::string& kOld = kOldSettings;
const std::string& kNew = kNewSettings;

class PosixSaveTest : public ::testing::Test {
  protected:
    ScratchDirectory directory;
};

TEST_F(PosixSaveTest, TheCallsComeInTheirOrder) {
    ExpectCallsInTheirOrder<Recorder>(kNewTemporary, EACCES, kNewFile, kOverAnOldFile, kInPlace);
}

TEST_F(PosixSaveTest, AFailedStepRemovesTheTemporaryFileAndKeepsTheOldOne) {
    for (const char* step : {"fchmod temporary", "pwrite temporary", "fsync temporary",
                             "rename temporary Zumetra.ini"}) {
        ScratchDirectory::Write("Zumetra.ini", kOld);
        Recorder recorder;
        recorder.Fail(step, EIO);
        EXPECT_EQ(storage::WriteSettingsFile(kNew), std::errc::io_error) << step;
        EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), kOld) << step;
        EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"}) << step;
    }
}

// A file system that cannot flush a directory still has the file in place.
TEST_F(PosixSaveTest, ADirectoryThatCannotBeFlushedIsNoFailure) {
    Recorder recorder;
    recorder.Fail("fsync directory", EINVAL);
    EXPECT_FALSE(storage::WriteSettingsFile(kNew));
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), kNew);
}

TEST_F(PosixSaveTest, AKillAtAnyMomentLeavesTheOldOrTheNewSettingsAndNoDebrisLasts) {
    ExpectOldOrNewWhereverKilled<Recorder>(kNewTemporary, EACCES);
}

// A reader reads no more than the first mebibyte, so a huge old file is padded no further.
TEST_F(PosixSaveTest, InPlaceTheOldTextIsPaddedOverOnlyAsFarAsTheReaderReads) {
    ScratchDirectory::Write("Zumetra.ini", kOld);
    fs::resize_file("Zumetra.ini", std::uintmax_t{1} << 30);
    Recorder recorder;
    recorder.Fail(kNewTemporary, EACCES);
    recorder.Fail("ftruncate Zumetra.ini", EIO);
    EXPECT_EQ(storage::WriteSettingsFile(kNew), std::errc::io_error);
    std::string text = *storage::ReadSettingsFile();
    EXPECT_EQ(text, kNew + std::string(storage::kSettingsReadLimit - kNew.size(), '\n'));
    EXPECT_EQ(SettingsIn(text), SettingsIn(kNew));
}

void MakeSocket(const char* path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
}

// Kinds of thing that are no regular file, made at a name.
struct Thing {
    const char* name;
    void (*make)(const char* path);
    bool (*is)(const fs::path& path);
};
const Thing kThings[] = {
    {"FIFO", [](const char* path) { ::mkfifo(path, 0666); },
     [](const fs::path& path) { return fs::is_fifo(path); }},
    {"socket", MakeSocket, [](const fs::path& path) { return fs::is_socket(path); }},
    {"directory", [](const char* path) { fs::create_directory(path); },
     [](const fs::path& path) { return fs::is_directory(path); }},
};

TEST_F(PosixSaveTest, OnlyARegularFileIsReplacedAndAnythingElseIsAFailureLeftUntouched) {
    for (const Thing& thing : kThings) {
        for (bool throughALink : {false, true}) {
            SCOPED_TRACE(std::string(thing.name) + (throughALink ? " through a link" : ""));
            fs::remove_all("Zumetra.ini");
            fs::remove_all("thing");
            const char* at = throughALink ? "thing" : "Zumetra.ini";
            thing.make(at);
            if (throughALink) {
                fs::create_symlink("thing", "Zumetra.ini");
            }
            std::error_code error = storage::WriteSettingsFile(kNew);
            EXPECT_TRUE(error);
            EXPECT_FALSE(error.message().empty());
            EXPECT_TRUE(thing.is(at));
            EXPECT_EQ(fs::is_symlink("Zumetra.ini"), throughALink);
            EXPECT_FALSE(storage::SettingsFileExists());
            EXPECT_EQ(storage::ReadSettingsFile(), std::nullopt);
            std::set<std::string> left = {"Zumetra.ini"};
            if (throughALink) {
                left.insert("thing");
            }
            EXPECT_EQ(ScratchDirectory::FilesIn("."), left);
        }
    }
}

// As root the link points at a device node of the test's own: a save that followed it would
// otherwise replace the machine's /dev/null. Anyone else may not replace /dev/null anyway.
TEST_F(PosixSaveTest, ALinkToADeviceLeavesTheDeviceAlone) {
    std::string device = "/dev/null";
    std::set<std::string> files = {"Zumetra.ini"};
    if (::geteuid() == 0) {
        device = fs::absolute("null").string();
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        files.insert("null");
    }
    fs::create_symlink(device, "Zumetra.ini");
    EXPECT_EQ(storage::WriteSettingsFile(kNew), storage::NotARegularFile());
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_EQ(ScratchDirectory::FilesIn("."), files);
    EXPECT_EQ(storage::ReadSettingsFile(), std::nullopt);
}

// A FIFO put in the file's place after it was checked is neither written nor waited on: the
// in-place rewrite checks what it opened.
TEST_F(PosixSaveTest, InPlaceANameSwappedForAFifoAfterTheCheckIsNotWaitedOn) {
    ScratchDirectory::Write("Zumetra.ini", kOld);
    Recorder recorder;
    recorder.Fail(kNewTemporary, EACCES);
    recorder.before = [](const std::string& call) {
        if (call == "open Zumetra.ini no-follow non-blocking") {
            fs::remove("Zumetra.ini");
            ::mkfifo("Zumetra.ini", 0666);
        }
    };
    EXPECT_EQ(storage::WriteSettingsFile(kNew), std::errc::permission_denied);
    EXPECT_TRUE(fs::is_fifo("Zumetra.ini"));
}

// Another save takes a temporary file it can lock for the leftover of a killed save; one that
// is locked belongs to a save still running.
TEST_F(PosixSaveTest, TheNextSaveRemovesWhatKilledSavesLeftAndNothingElse) {
    const std::set<std::string> others = {
        "Zumetra.ini.tmp",        "Zumetra.ini.12.tmp",           "Zumetra.ini.x.1.tmp",
        "Zumetra.ini.12.1.tmp.1", "Other.ini.12.1.tmp",           "zumetra.ini.12.1.tmp",
        "Zumetra.ini.12..tmp",    "Zumetra.ini.1234567890.1.tmp",
    };
    for (const std::string& name : others) {
        ScratchDirectory::Write(name, "other");
    }
    ScratchDirectory::Write("Zumetra.ini.4242.17.tmp", "dead");
    ScratchDirectory::Write("Zumetra.ini.1.99.tmp", "");
    ::mkfifo("Zumetra.ini.5.5.tmp", 0600);
    ScratchDirectory::Write("Zumetra.ini.77.3.tmp", "running");
    int running = ::open("Zumetra.ini.77.3.tmp", O_RDONLY);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    ASSERT_FALSE(storage::WriteSettingsFile(kNew));

    std::set<std::string> left = others;
    left.insert({"Zumetra.ini", "Zumetra.ini.77.3.tmp", "Zumetra.ini.5.5.tmp"});
    EXPECT_EQ(ScratchDirectory::FilesIn("."), left);
    ::close(running);
}

// The other save took this one's temporary file for abandoned between its creation and its
// lock: this save makes another.
TEST_F(PosixSaveTest, ATemporaryFileTakenAwayBeforeItWasLockedIsMadeAgain) {
    Recorder recorder;
    int taken = 0;
    recorder.before = [&](const std::string& call) {
        if (call == "flock temporary" && taken++ == 0) {
            for (const auto& entry : fs::directory_iterator(".")) {
                fs::remove(entry.path());
            }
        }
    };
    ASSERT_FALSE(storage::WriteSettingsFile(kNew));
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), kNew);
    EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"});
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), kNewTemporary), 2);
}

}  // namespace
}  // namespace zumetra::testing
