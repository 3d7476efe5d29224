// On Windows another program holding the file open (a scanner, an editor) makes a rename
// over it fail; the save waits for it a few seconds.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <optional>
#include <set>
#include <string>

#include "scratch_directory.h"
#include "storage/durable_file.h"
#include "storage/settings_file.h"

namespace zumetra::storage {
namespace {

using namespace std::chrono_literals;
using testing::ScratchDirectory;

// Opens the file the way a scanner does, sharing nothing, for a while.
class HeldFile {
  public:
    HeldFile(const wchar_t* path, std::chrono::milliseconds hold)
        : file_(CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)),
          release_([this, hold] {
              std::this_thread::sleep_for(hold);
              CloseHandle(file_);
          }) {}
    ~HeldFile() { release_.join(); }
    bool held() const { return file_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE file_;
    std::thread release_;
};

std::chrono::milliseconds Elapsed(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

TEST(HeldFileTest, AFileHeldForASecondAndAHalfIsSavedOnceItIsFree) {
    ScratchDirectory directory;
    ScratchDirectory::Write("Zumetra.ini", "old");
    auto start = std::chrono::steady_clock::now();
    std::error_code error;
    {
        HeldFile held(L"Zumetra.ini", 1500ms);
        ASSERT_TRUE(held.held());
        error = WriteDurably("Zumetra.ini", "new");
    }
    EXPECT_FALSE(error) << error.message();
    EXPECT_GE(Elapsed(start), 1000ms);
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "new");
}

TEST(HeldFileTest, AFileHeldLongerThanThreeSecondsIsAFailureWithItsReason) {
    ScratchDirectory directory;
    ScratchDirectory::Write("Zumetra.ini", "old");
    auto start = std::chrono::steady_clock::now();
    std::error_code error;
    {
        HeldFile held(L"Zumetra.ini", 5000ms);
        ASSERT_TRUE(held.held());
        error = WriteDurably("Zumetra.ini", "new");
        EXPECT_GE(Elapsed(start), 3000ms);
    }
    // Had it waited for the holder instead of giving up, the save would have succeeded.
    EXPECT_TRUE(error);
    EXPECT_EQ(CauseOf(error), Cause::Held) << error.message();
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), "old");
    // Wine's ReplaceFileW, left to itself, made a file beside it on each attempt.
    EXPECT_EQ(ScratchDirectory::FilesIn("."), std::set<std::string>{"Zumetra.ini"});
}

// At the start as at the end: the file is read once the holder lets it go.
TEST(HeldFileTest, AFileHeldForASecondAndAHalfIsReadOnceItIsFree) {
    ScratchDirectory directory;
    ScratchDirectory::Write("Zumetra.ini", "bdType=tate\r\n");
    std::optional<std::string> text;
    {
        HeldFile held(L"Zumetra.ini", 1500ms);
        ASSERT_TRUE(held.held());
        text = ReadSettingsFile();
    }
    EXPECT_EQ(text, "bdType=tate\r\n");
}

TEST(HeldFileTest, AFileHeldLongerThanThreeSecondsIsUnreadAndSaysWhy) {
    ScratchDirectory directory;
    ScratchDirectory::Write("Zumetra.ini", "bdType=tate\r\n");
    std::error_code why;
    std::optional<std::string> text;
    {
        HeldFile held(L"Zumetra.ini", 5000ms);
        ASSERT_TRUE(held.held());
        text = ReadSettingsFile(why);
    }
    EXPECT_EQ(text, std::nullopt);
    EXPECT_EQ(CauseOf(why), Cause::Held) << why.message();
}

}  // namespace
}  // namespace zumetra::storage
