#include "durable_file.h"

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

class DurableFileTest : public ::testing::Test {
  protected:
    ScratchDirectory directory;
};

TEST_F(DurableFileTest, CreatesAMissingFile) {
    EXPECT_FALSE(WriteDurably("Zumetra.ini", "new\r\n"));
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "new\r\n");
    EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"});
}

TEST_F(DurableFileTest, ReplacesALongerFileWhole) {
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
    std::ifstream reader("Zumetra.ini", std::ios::binary);

    ASSERT_FALSE(WriteDurably("Zumetra.ini", "new\r\n"));

    EXPECT_NE(StatusOf("Zumetra.ini").st_ino, oldInode);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), old);
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "new\r\n");
}

TEST_F(DurableFileTest, ThePermissionBitsOfTheOldFileStay) {
    for (mode_t mode : {0600, 0640, 0604, 0444, 0755, 0660}) {
        ScratchDirectory::Write("Zumetra.ini", "old");
        ::chmod("Zumetra.ini", mode);
        ASSERT_FALSE(WriteDurably("Zumetra.ini", "new")) << std::oct << mode;
        EXPECT_EQ(StatusOf("Zumetra.ini").st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "new");
    }
}

TEST_F(DurableFileTest, ANewFileTakesTheUsualModeOfTheUmask) {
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
    fs::path absolute = fs::absolute("dotfiles/zumetra/settings.ini");
    const Case cases[] = {
        {"relative", "dotfiles/zumetra/settings.ini"},
        {"absolute", absolute.c_str()},
        {"through another link", "chain"},
        {"to a file not there yet", "dotfiles/zumetra/settings.ini"},
    };
    fs::create_symlink("dotfiles/zumetra/settings.ini", "chain");
    for (const Case& c : cases) {
        fs::remove("Zumetra.ini");
        fs::remove("dotfiles/zumetra/settings.ini");
        bool there = std::string(c.name) != "to a file not there yet";
        if (there) {
            ScratchDirectory::Write("dotfiles/zumetra/settings.ini", "old");
            ::chmod("dotfiles/zumetra/settings.ini", 0600);
        }
        fs::create_symlink(c.link, "Zumetra.ini");

        ASSERT_FALSE(WriteDurably("Zumetra.ini", "new")) << c.name;

        EXPECT_TRUE(fs::is_symlink("Zumetra.ini")) << c.name;
        EXPECT_EQ(fs::read_symlink("Zumetra.ini"), c.link) << c.name;
        EXPECT_EQ(ScratchDirectory::Read("dotfiles/zumetra/settings.ini"), "new") << c.name;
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
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "old");
    EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"});
}
#endif

}  // namespace
}  // namespace zumetra::storage
