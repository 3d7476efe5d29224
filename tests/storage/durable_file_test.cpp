/*
 * Runs WriteDurably on real files and checks what is on disk afterwards: the bytes, the inode, the
 * mode, the owner, and often the folder's listing, where a forgotten temporary file would show.
 * Each test puts a file, folder or link at Zumetra.ini, or leaves the name free, then saves and
 * compares. The first three tests build on every platform, while the rest need POSIX modes, owners
 * and links. Several of those choose their setup by whether they run as root, and hand the save to
 * RunUnprivileged where root's own rights would hide a refusal.
 */
#include "storage/durable_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "scratch_directory.h"
#include "unprivileged.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zumetra::storage {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

// GoogleTest builds a new fixture object for each test, so the directory member is constructed
// before the body runs and destroyed after it. The bodies use only its static helpers and names
// relative to the working directory.
class DurableFileTest : public ::testing::Test {
  protected:
    ScratchDirectory directory;
};

TEST_F(DurableFileTest, CreatesAMissingFile) {
    // WriteDurably returns an error_code, which converts to true on failure, so EXPECT_FALSE means
    // the save succeeded.
    EXPECT_FALSE(WriteDurably("Zumetra.ini", "new\r\n"));
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "new\r\n");
    EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"});
}

TEST_F(DurableFileTest, ReplacesALongerFileWhole) {
    // The old text is 100000 bytes and the new one 5, so a save that wrote over the start without
    // cutting the rest would fail the comparison.
    ScratchDirectory::Write("Zumetra.ini", std::string(100000, 'x'));
    EXPECT_FALSE(WriteDurably("Zumetra.ini", "short"));
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "short");
    EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"});
}

TEST_F(DurableFileTest, ADirectoryOfThatNameIsNotReplacedAndNothingIsLeft) {
    fs::create_directories("Zumetra.ini/keep");
    std::error_code error = WriteDurably("Zumetra.ini", "new");
    EXPECT_TRUE(error);
    EXPECT_FALSE(error.message().empty());
    EXPECT_TRUE(fs::is_directory("Zumetra.ini/keep"));
    EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"});
}

#ifndef _WIN32
// Follows links, since it uses stat and not lstat. If the call fails the zeroed struct is
// returned, so a missing file shows as mode 0 and inode 0.
struct stat StatusOf(const char* path) {
    struct stat status = {};
    ::stat(path, &status);
    return status;
}

// Holds for root too: a save written over the old file keeps its inode, and a reader that had
// the old file open would see the new bytes or a mix of both.
TEST_F(DurableFileTest, TheNewFileReplacesTheOldOneWhichAnOpenReaderStillSeesWhole) {
    std::string old(70000, 'o');
    ScratchDirectory::Write("Zumetra.ini", old);
    ino_t oldInode = StatusOf("Zumetra.ini").st_ino;
    // Opened before the save but read only after it, so the 70000 bytes come from the old inode.
    // Holding that inode open also keeps its number from being reused, which makes the inequality
    // below meaningful.
    std::ifstream reader("Zumetra.ini", std::ios::binary);

    ASSERT_FALSE(WriteDurably("Zumetra.ini", "new\r\n"));

    EXPECT_NE(StatusOf("Zumetra.ini").st_ino, oldInode);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), old);
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "new\r\n");
}

TEST_F(DurableFileTest, ThePermissionBitsOfTheOldFileStay) {
    // The modes all keep the owner's write bit, so the save is not refused as read-only. A mode
    // such as 0660 shows the difference from a freshly made file: under a umask of 022 that one
    // would get 0644.
    for (mode_t mode : {0600, 0640, 0604, 0755, 0660}) {
        ScratchDirectory::Write("Zumetra.ini", "old");
        ::chmod("Zumetra.ini", mode);
        ASSERT_FALSE(WriteDurably("Zumetra.ini", "new")) << std::oct << mode;
        EXPECT_EQ(StatusOf("Zumetra.ini").st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "new");
    }
}

// Root saving over a user's file leaves it the user's, and no saved file is ever a program
// that runs as its owner.
TEST_F(DurableFileTest, TheOwnerStaysAndSpecialModeBitsAreNeverCarriedOver) {
    constexpr uid_t kNobody = 65534;
    ScratchDirectory::Write("Zumetra.ini", "old");
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown("Zumetra.ini", kNobody, kNobody), 0);
    }
    // Set after chown, because a change of owner may clear the set-user-ID and set-group-ID bits.
    // 06777 is those two bits plus 0777, and only 0777 may be left after the save.
    ASSERT_EQ(::chmod("Zumetra.ini", 06777), 0);
    ASSERT_FALSE(WriteDurably("Zumetra.ini", "new"));
    struct stat status = StatusOf("Zumetra.ini");
    EXPECT_EQ(status.st_mode & 07777, 0777u);
    EXPECT_EQ(status.st_uid, root ? kNobody : ::geteuid());
    EXPECT_EQ(status.st_gid, root ? kNobody : ::getegid());
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "new");
}

// A file its user may not write, in a folder they may write: the folder would let a new file
// take its place, but the file is not to change. Made read-only, it is not replaced even by
// root; someone else's file is not replaced by its reader.
TEST_F(DurableFileTest, AFileItsUserMayNotWriteIsNotReplacedThoughTheFolderMayBeWritten) {
    struct Case {
        const char* name;
        mode_t mode;
        bool ownedByTheUser;
        int expected;  // 0: refused as read-only; 1: as not permitted
    };
    const bool root = ::geteuid() == 0;
    if (root) {
        // The folder goes to the same id that owns the read-only file, so that id may create files
        // here and a refusal has to come from the file itself.
        ASSERT_EQ(::chown(".", 65534, 65534), 0);
    }
    for (const Case& c : {Case{"read-only", 0444, true, 0}, Case{"another's", 0644, false, 1}}) {
        if (!root && !c.ownedByTheUser) {
            continue;  // no other user's file can be made
        }
        // Each case starts from a new file, so the owner 65534 and mode 0444 of the first cannot
        // carry over into the second.
        fs::remove("Zumetra.ini");
        ScratchDirectory::Write("Zumetra.ini", "old");
        ::chmod("Zumetra.ini", c.mode);
        if (root && c.ownedByTheUser) {
            ASSERT_EQ(::chown("Zumetra.ini", 65534, 65534), 0);
        }
        // 2 means the file was saved and 3 that some other error came back. Neither is an expected
        // value, so both fail the test.
        int result = testing::RunUnprivileged([] {
            std::error_code error = WriteDurably("Zumetra.ini", "new");
            return !error                                  ? 2
                   : error == ReadOnlyFile()               ? 0
                   : error == std::errc::permission_denied ? 1
                                                           : 3;
        });
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "old") << c.name;
        EXPECT_EQ(StatusOf("Zumetra.ini").st_mode & 07777, c.mode) << c.name;
        EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"}) << c.name;
    }
    ScratchDirectory::Write("Zumetra.ini", "old");
    ::chmod("Zumetra.ini", 0444);
    // Root may write a file whatever its mode, so when this runs as root the refusal has to come
    // from looking at the mode bits.
    EXPECT_EQ(WriteDurably("Zumetra.ini", "new"), ReadOnlyFile()) << "by this process";
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "old");
}

TEST_F(DurableFileTest, ANewFileTakesTheUsualModeOfTheUmask) {
    // A new file asks for 0666, and 0666 without the bits of 027 is 0640. The umask belongs to the
    // whole process, so it is put back before the assertion, which could leave the test early.
    mode_t mask = ::umask(027);
    std::error_code error = WriteDurably("Zumetra.ini", "new");
    ::umask(mask);
    ASSERT_FALSE(error);
    EXPECT_EQ(StatusOf("Zumetra.ini").st_mode & 07777, 0640u);
}

TEST_F(DurableFileTest, ALinkStaysALinkAndItsTargetIsReplaced) {
    struct Case {
        const char* name;
        const char* link;  // what Zumetra.ini points to
    };
    fs::create_directories("dotfiles/zumetra");
    // Kept in a variable because the case table stores only the pointer from c_str().
    fs::path absolute = fs::absolute("dotfiles/zumetra/settings.ini");
    const Case cases[] = {
        {"relative", "dotfiles/zumetra/settings.ini"},
        {"absolute", absolute.c_str()},
        {"through another link", "chain"},
        {"to a file not there yet", "dotfiles/zumetra/settings.ini"},
    };
    // Makes the third case two links long: Zumetra.ini leads to chain, and chain to settings.ini.
    fs::create_symlink("dotfiles/zumetra/settings.ini", "chain");
    for (const Case& c : cases) {
        fs::remove("Zumetra.ini");
        fs::remove("dotfiles/zumetra/settings.ini");
        // The last case has the same link as the first and differs only in this: its target is not
        // made, so the link dangles until the save creates the file.
        bool there = std::string(c.name) != "to a file not there yet";
        if (there) {
            ScratchDirectory::Write("dotfiles/zumetra/settings.ini", "old");
            ::chmod("dotfiles/zumetra/settings.ini", 0600);
        }
        fs::create_symlink(c.link, "Zumetra.ini");

        ASSERT_FALSE(WriteDurably("Zumetra.ini", "new")) << c.name;

        EXPECT_TRUE(fs::is_symlink("Zumetra.ini")) << c.name;
        // read_symlink gives only the first step, so this shows that the link's own text is
        // unchanged.
        EXPECT_EQ(fs::read_symlink("Zumetra.ini"), c.link) << c.name;
        EXPECT_EQ(ScratchDirectory::Read("dotfiles/zumetra/settings.ini"), "new") << c.name;
        // A temporary file could be left beside the target or beside the link, so both folders are
        // listed.
        EXPECT_EQ(ScratchDirectory::FilesIn("dotfiles/zumetra"),
                  std::set<std::string>{"settings.ini"})
            << c.name;
        EXPECT_EQ(ScratchDirectory::FilesIn("."),
                  (std::set<std::string>{"Zumetra.ini", "chain", "dotfiles"}));
        if (there) {
            EXPECT_EQ(StatusOf("dotfiles/zumetra/settings.ini").st_mode & 0777, 0600u) << c.name;
        }
    }
}

TEST_F(DurableFileTest, ALinkThatLeadsToItselfIsRefused) {
    fs::create_symlink("Zumetra.ini", "Zumetra.ini");
    std::error_code error = WriteDurably("Zumetra.ini", "new");
    EXPECT_EQ(error, std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"});
}

// A shared folder: no new file may be made in it, but the file itself may be written.
TEST_F(DurableFileTest, WhereTheDirectoryRefusesANewFileTheFileIsWrittenOverInPlace) {
    ScratchDirectory::Write("Zumetra.ini", std::string(5000, 'o'));
    ::chmod("Zumetra.ini", 0666);
    ino_t inode = StatusOf("Zumetra.ini").st_ino;
    ::chmod(".", 0755);
    // The folder's owner could still create files under 0755, so without root the write bit has to
    // go as well.
    if (::geteuid() != 0) {
        ::chmod(".", 0555);
    }

    int result = testing::RunUnprivileged([] {
        // 1: refused; 2: a temporary file could be made after all, so nothing is tried.
        if (::access(".", W_OK) == 0) {
            return 2;
        }
        return WriteDurably("Zumetra.ini", "new\r\n") ? 1 : 0;
    });

    EXPECT_EQ(result, 0);
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "new\r\n");
    // The same inode shows that the file was written over and not replaced, the opposite of what
    // the open reader's test expects.
    EXPECT_EQ(StatusOf("Zumetra.ini").st_ino, inode);
    EXPECT_EQ(StatusOf("Zumetra.ini").st_mode & 07777, 0666u);
    EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"});
}

TEST_F(DurableFileTest, WhereNeitherTheDirectoryNorTheFileMayBeWrittenTheOldFileStays) {
    ScratchDirectory::Write("Zumetra.ini", "old");
    ::chmod("Zumetra.ini", 0644);
    ::chmod(".", 0555);

    int result = testing::RunUnprivileged([] {
        std::error_code error = WriteDurably("Zumetra.ini", "new");
        // 1: claimed success; 2: failed without a reason.
        return !error ? 1 : error.message().empty() ? 2 : 0;
    });

    EXPECT_EQ(result, 0);
    // An error alone is not enough: a save that cut the file before it failed would also return
    // one.
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "old");
    EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"});
}
#endif

}  // namespace
}  // namespace zumetra::storage
