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

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "call_recorder.h"
#include "save_checks.h"
#include "scratch_directory.h"
#include "storage/durable_file.h"
#include "storage/posix_calls.h"
#include "storage/settings_file.h"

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
        if (error != 0) {
            return Failed(error);
        }
        if (auto kept = Cut(static_cast<std::uintmax_t>(offset), count)) {
            storage::posix::Calls::Pwrite(fd, bytes, *kept, offset);
            throw Killed{};
        }
        return storage::posix::Calls::Pwrite(fd, bytes, count, offset);
    }
    int Fchown(int fd, uid_t owner, gid_t group) override {
        int error = Enter("fchown " + roles_[fd]);
        return error != 0 ? Failed(error) : storage::posix::Calls::Fchown(fd, owner, group);
    }
    int Access(const char* path, int mode) override {
        int error = Enter("access " + Named(path, false));
        return error != 0 ? Failed(error) : storage::posix::Calls::Access(path, mode);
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
    "access Zumetra.ini",
    "open temporary new no-follow",
    "flock temporary",
    "fstat temporary",
    "lstat Zumetra.ini",
    "fchown temporary",
    "fchmod temporary",
    "pwrite temporary",
    "fsync temporary",
    "rename temporary Zumetra.ini",
    "open directory",
    "fsync directory",
    "close directory",
    "close temporary",
};
// Where the directory refuses the new file: the file checked, opened without waiting on a
// FIFO, checked again and locked; a copy of the new lines written where it is read last and
// flushed, the lines written at the start and flushed, then the file cut and flushed again.
const Calls kInPlace = {
    "lstat Zumetra.ini",
    "access Zumetra.ini",
    "open temporary new no-follow",
    "lstat Zumetra.ini",
    "open Zumetra.ini no-follow non-blocking",
    "fstat Zumetra.ini",
    "flock Zumetra.ini",
    "pwrite Zumetra.ini",
    "fsync Zumetra.ini",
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

// A kill stops a write only between pages. Over an old file of any length, up to and past
// what the reader reads, the file reads as the old settings or the new ones wherever a write
// of the in-place save is cut. The old text's later lines hold other values, which a reader
// takes over the earlier ones.
TEST_F(PosixSaveTest, InPlaceAKillWithinAnyWriteOverAFileOfAnyLengthLeavesTheOldOrTheNew) {
    constexpr std::size_t kPage = 4096;
    const std::size_t limit = storage::kSettingsReadLimit;
    const std::string later = "bdWidth=300\r\nbdType=tate\r\nWindowX=7\r\n";
    for (std::size_t length : {std::size_t{20}, std::size_t{5000}, std::size_t{65536}, limit - 100,
                               limit - 1, limit, limit + 3 * kPage}) {
        std::string old = kOld;
        while (old.size() + later.size() < length) {
            old += later;
        }
        old.resize(length, '\n');
        const Values before = SettingsIn(old.substr(0, limit));
        Recorder whole;
        whole.Fail(kNewTemporary, EACCES);
        ScratchDirectory::Write("Zumetra.ini", old);
        ASSERT_FALSE(storage::WriteSettingsFile(kNew)) << length;
        ASSERT_EQ(ScratchDirectory::Read("Zumetra.ini"), kNew) << length;
        std::vector<std::size_t> writeCalls;
        for (std::size_t n = 0; n < whole.calls.size(); ++n) {
            if (whole.calls[n].starts_with("pwrite")) {
                writeCalls.push_back(n);
            }
        }
        ASSERT_EQ(writeCalls.size(), whole.writes.size());
        for (std::size_t w = 0; w < writeCalls.size(); ++w) {
            const auto [offset, size] = whole.writes[w];
            for (std::size_t kept = 0; kept < size;
                 kept = (offset + kept) / kPage * kPage + kPage - offset) {
                ScratchDirectory::Write("Zumetra.ini", old);
                {
                    Recorder stopped;
                    stopped.Fail(kNewTemporary, EACCES);
                    stopped.StopDuring(writeCalls[w], kept);
                    EXPECT_THROW(storage::WriteSettingsFile(kNew), Killed);
                }
                std::optional<Values> read = SettingsRead();
                EXPECT_TRUE(read == before || read == SettingsIn(kNew))
                    << length << " bytes, write " << w << " cut after " << kept;
            }
        }
    }
}

// The same with real kills: a process saving in place over a file of the reader's whole
// mebibyte, killed after a random moment.
TEST_F(PosixSaveTest, InPlaceARealKillAtARandomMomentLeavesTheOldOrTheNew) {
    std::string old = kOld;
    const std::string later = "bdWidth=300\r\nbdType=tate\r\n";
    while (old.size() + later.size() <= storage::kSettingsReadLimit) {
        old += later;
    }
    const Values before = SettingsIn(old);
    std::mt19937 random(12345);
    int sawOld = 0, sawNew = 0;
    for (int trial = 0; trial < 150; ++trial) {
        ScratchDirectory::Write("Zumetra.ini", old);
        pid_t saver = ::fork();
        if (saver == 0) {
            Recorder refused;
            refused.Fail(kNewTemporary, EACCES);
            ::_exit(storage::WriteSettingsFile(kNew) ? 1 : 0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
        ::kill(saver, SIGKILL);
        ASSERT_EQ(::waitpid(saver, nullptr, 0), saver);
        std::optional<Values> read = SettingsRead();
        EXPECT_TRUE(read == before || read == SettingsIn(kNew)) << "trial " << trial;
        (read == before ? sawOld : sawNew)++;
    }
    std::printf("     kills leaving the old settings: %d, the new: %d\n", sawOld, sawNew);
}

// Two rulers saving in place at once each write the whole of their lines in turn.
TEST_F(PosixSaveTest, InPlaceTwoProcessesSavingAtOnceLeaveOneOfTheirTexts) {
    const std::string mine = kNew;
    const std::string theirs = kOld;
    ScratchDirectory::Write("Zumetra.ini", std::string(200000, 'x'));
    for (int round = 0; round < 20; ++round) {
        pid_t other = ::fork();
        if (other == 0) {
            Recorder refused;
            refused.Fail(kNewTemporary, EACCES);
            ::_exit(storage::WriteSettingsFile(theirs) ? 1 : 0);
        }
        std::error_code error;
        {
            Recorder refused;
            refused.Fail(kNewTemporary, EACCES);
            error = storage::WriteSettingsFile(mine);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(other, &status, 0), other);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << round;
        EXPECT_FALSE(error) << round << ": " << error.message();
        std::string text = ScratchDirectory::Read("Zumetra.ini");
        EXPECT_TRUE(text == mine || text == theirs) << round << ": \"" << text << "\"";
        ScratchDirectory::Write("Zumetra.ini", std::string(200000 + round, 'x'));
    }
}

// A lock held longer than a save waits makes the save fail, the file untouched, in a few
// seconds.
TEST_F(PosixSaveTest, InPlaceAFileLockedByAnotherSaveIsWaitedForAFewSecondsOnly) {
    ScratchDirectory::Write("Zumetra.ini", kOld);
    int holder = ::open("Zumetra.ini", O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    Recorder recorder;
    recorder.Fail(kNewTemporary, EACCES);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(storage::WriteSettingsFile(kNew), storage::HeldByAnotherProgram());
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::seconds(3));
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), kOld);
    ::close(holder);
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
