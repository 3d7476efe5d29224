/*
 * Runs the settings file's existence check, reading and writing against real files in a scratch
 * directory, where the relative name Zumetra.ini is expected to land. A write reports through a
 * std::error_code that is true on failure, so EXPECT_FALSE around a save means it succeeded. After
 * each save the tests look at both the file's bytes and the directory's listing, so a stray
 * temporary file fails them too. The permission tests are built only off Windows.
 */
#include "storage/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "scratch_directory.h"
#include "unprivileged.h"

namespace zumetra::storage {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

// Differs from kFirstRun in the value of every key, so neither text can pass for the other.
const std::string kSample =
    "WindowX=-1200\r\nWindowY=-450\r\nbdType=yoko\r\nbdColor=255\r\nbdWidth=120\r\nbdSize=2\r\n";
const std::string kFirstRun =
    "WindowX=0\r\nWindowY=0\r\nbdType=both\r\nbdColor=0\r\nbdWidth=75\r\nbdSize=1\r\n";

class SettingsFileTest : public ::testing::Test {
  protected:
    ScratchDirectory directory;
};

TEST_F(SettingsFileTest, ExistsOnlyForAnOrdinaryFileOfThatName) {
    EXPECT_FALSE(SettingsFileExists());

    fs::create_directory("Zumetra.ini");
    EXPECT_FALSE(SettingsFileExists());
    // The directory has to go first: no ordinary file can be written under a name that a directory
    // holds.
    fs::remove("Zumetra.ini");

    // An empty file still counts as existing, whatever a reader would make of it.
    ScratchDirectory::Write("Zumetra.ini", "");
    EXPECT_TRUE(SettingsFileExists());
    ScratchDirectory::Write("Zumetra.ini", kSample);
    EXPECT_TRUE(SettingsFileExists());
}

TEST_F(SettingsFileTest, ReadGivesTheBytesUnchanged) {
    EXPECT_EQ(ReadSettingsFile(), std::nullopt);

    ScratchDirectory::Write("Zumetra.ini", "");
    // Empty text and nullopt are different answers: the first means a file with nothing in it.
    EXPECT_EQ(ReadSettingsFile(), "");

    // The length 3 is needed because the literal starts with a null byte and would otherwise give
    // an empty string. The lone \r and \n and the \x1a would show a read in Windows text mode,
    // which translates line ends and can stop at \x1a.
    std::string bytes = "bdType=yoko\rbdSize=2\n" + std::string("\0\x1a\xff", 3) + "\r\n";
    ScratchDirectory::Write("Zumetra.ini", bytes);
    EXPECT_EQ(ReadSettingsFile(), bytes);
}

// A sparse file costs no disk space however long it is.
TEST_F(SettingsFileTest, ReadStopsAfterTheFirstMebibyteHoweverLongTheFileIs) {
    std::string head = "bdType=tate\r\n";
    ScratchDirectory::Write("Zumetra.ini", head);
    fs::resize_file("Zumetra.ini", std::uintmax_t{1} << 30);
    std::optional<std::string> text = ReadSettingsFile();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), kSettingsReadLimit);
    EXPECT_EQ(text->substr(0, head.size()), head);

    // A setting that begins past the limit is not read; one that ends at it is.
    std::string filler(kSettingsReadLimit - 10, '\n');
    // "bdSize=3\r\n" is 10 bytes and the filler is the limit less 10, so that line ends exactly at
    // the limit and bdType starts on the first byte past it.
    ScratchDirectory::Write("Zumetra.ini", filler + "bdSize=3\r\nbdType=yoko\r\n");
    text = ReadSettingsFile();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->substr(filler.size()), "bdSize=3\r\n");
}

TEST_F(SettingsFileTest, ReadOfADirectoryOfThatNameGivesNothing) {
    fs::create_directory("Zumetra.ini");
    EXPECT_EQ(ReadSettingsFile(), std::nullopt);
}

TEST_F(SettingsFileTest, WriteCreatesTheFileAndLeavesNothingElse) {
    EXPECT_FALSE(WriteSettingsFile(kFirstRun));
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), kFirstRun);
    EXPECT_EQ(ScratchDirectory::FilesIn(directory.path()), std::set<std::string>{"Zumetra.ini"});
}

TEST_F(SettingsFileTest, WriteReplacesAnExistingFileWhole) {
    // The old text is far longer than the new one, so a save that failed to shorten the file would
    // leave a tail behind, with a bdType=tate that overrides the new value.
    ScratchDirectory::Write("Zumetra.ini",
                            kSample + "Extra=1\r\nbdType=tate\r\n\r\n" + std::string(10000, 'x'));
    EXPECT_FALSE(WriteSettingsFile(kFirstRun));
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), kFirstRun);
    EXPECT_EQ(ScratchDirectory::FilesIn(directory.path()), std::set<std::string>{"Zumetra.ini"});
}

TEST_F(SettingsFileTest, WriteOverADirectoryFailsAndLeavesNoTemporaryFile) {
    // The directory is given contents so that the test can tell whether the failed save disturbed
    // anything inside it.
    fs::create_directories("Zumetra.ini/keep");
    ScratchDirectory::Write("Zumetra.ini/keep/Zumetra.ini", kSample);

    std::error_code error = WriteSettingsFile(kFirstRun);

    EXPECT_TRUE(error);
    EXPECT_FALSE(error.message().empty());
    EXPECT_TRUE(fs::is_directory("Zumetra.ini"));
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini/keep/Zumetra.ini"), kSample);
    EXPECT_EQ(ScratchDirectory::FilesIn(directory.path()), std::set<std::string>{"Zumetra.ini"});
}

#ifndef _WIN32
using testing::RunUnprivileged;

TEST_F(SettingsFileTest, WriteInAnUnwritableDirectoryKeepsTheOldFileAndReportsWhy) {
    ScratchDirectory::Write("Zumetra.ini", kSample);
    // Read and search permission stay, so the old file can still be reached, but no entry can be
    // created, renamed or removed in the directory.
    fs::permissions(directory.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);

    // Permission bits do not hold back root, so the save goes through RunUnprivileged; the
    // lambda's outcome comes back as a number and is checked out here.
    int result = RunUnprivileged([] {
        std::error_code error = WriteSettingsFile(kFirstRun);
        // 1: claimed success; 2: failed without a reason.
        return !error ? 1 : error.message().empty() ? 2 : 0;
    });

    EXPECT_EQ(result, 0);
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), kSample);
    EXPECT_EQ(ScratchDirectory::FilesIn(directory.path()), std::set<std::string>{"Zumetra.ini"});
}

// The start-up must tell a file it cannot read from no file: it may not write over the first.
TEST_F(SettingsFileTest, AFileThatCannotBeReadGivesNothingAndWhy) {
    ScratchDirectory::Write("Zumetra.ini", kSample);
    // With only the owner's write bit left the file still exists, but nobody is granted reading.
    fs::permissions("Zumetra.ini", fs::perms::owner_write);

    int result = RunUnprivileged([] {
        std::error_code why;
        // 1: read anyway; 2: no reason, or taken for no file.
        return ReadSettingsFile(why).has_value() ? 1 : why == std::errc::permission_denied ? 0 : 2;
    });

    EXPECT_EQ(result, 0);
}
#endif

}  // namespace
}  // namespace zumetra::storage
