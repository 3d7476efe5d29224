// Every ending the program can catch saves the settings the way the exit command does; only
// the user's own close may wait for an answer to a message box.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

#include "ruler_fixture.h"
#include "storage/settings_file.h"

#ifdef _WIN32
#include "storage/win32_calls.h"
#else
#include <fcntl.h>

#include <cerrno>

#include "storage/posix_calls.h"
#endif

namespace zumetra::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The parameter is the reason for the close that goes to RaiseQueryUnload. Both values it takes
// stand for endings with nobody there to answer, so each test here also demands that no message
// box was shown.
class EndingTest : public RulerTest, public ::testing::WithParamInterface<std::int16_t> {
  protected:
    // A drag of 40 px left and 20 px up.
    void Drag() {
        // The press lands 10 twips inside the square at the origin, as a press on keyed-out pixels
        // would start no drag. At 15 twips a pixel, 600 and 300 twips are the 40 and 20 pixels.
        float x = form1().OriginX + 10, y = form1().OriginY + 10;
        form1().RaiseMouseDown(tk::vbLeftButton, 0, x, y);
        form1().RaiseMouseMove(tk::vbLeftButton, 0, x - 600, y - 300);
        form1().RaiseMouseUp(0);
    }
};

TEST_P(EndingTest, SavesThePlaceAndEndsWithStatusZeroWithoutABox) {
    Start();
    Drag();
    EXPECT_FALSE(form1().RaiseQueryUnload(GetParam()));
    EXPECT_EQ(platform.endedWith, 0);
    EXPECT_THAT(platform.messages, IsEmpty());
    // The form starts at 0, 0, so the drag alone accounts for -600 and -300. The whole file is
    // compared: the order of the keys, the line ends and the settings nobody touched count too.
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"),
              "WindowX=-600\r\nWindowY=-300\r\nbdType=both\r\nbdColor=0\r\nbdWidth=75\r\n"
              "bdSize=1\r\n");
}

TEST_P(EndingTest, AFailedSaveSaysWhyOnStandardErrorAndEndsWithStatusOne) {
    // A directory takes the settings file's name, and the one inside keeps it from being removed
    // as an empty directory could be, so the save has to fail.
    std::filesystem::create_directories("Zumetra.ini/keep");
    Start();
    ::testing::internal::CaptureStderr();
    // The capture begins after Start, so only what the ending itself says is judged.
    form1().RaiseQueryUnload(GetParam());
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform.endedWith, 1);
    EXPECT_THAT(platform.messages, IsEmpty());
    EXPECT_THAT(said, HasSubstr("Zumetra.ini"));
    EXPECT_THAT(said, HasSubstr("保存できませんでした"));
    EXPECT_THAT(said, HasSubstr("理由: "));
    // One line end in all: the message and its reason stay on a single line.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
}

// The session ending (and the display gone); a task manager or a signal.
INSTANTIATE_TEST_SUITE_P(Unattended, EndingTest,
                         ::testing::Values(tk::vbAppWindows, tk::vbAppTaskManager));

TEST_F(RulerTest, ACloseByTheUserTellsOfAFailedSaveInABoxWithItsFolderAndReason) {
    std::filesystem::create_directories("Zumetra.ini/keep");
    Start();
    EXPECT_FALSE(form1().RaiseQueryUnload(tk::vbFormControlMenu));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_THAT(platform.messages[0], HasSubstr("保存できませんでした"));
    EXPECT_THAT(platform.messages[0], HasSubstr("「" + storage::SettingsFolder() + "」"));
    // The reason tells of the directory in the file's place: it is not a regular file.
    EXPECT_THAT(platform.messages[0], HasSubstr("理由: 通常のファイルではありません。"));
    EXPECT_EQ(platform.endedWith, 1);
}

// A file there that cannot be read: the system refuses this program's reading of it.
#ifdef _WIN32
class RefusedReading : public storage::win32::Calls {
  public:
    // Only a request for exactly GENERIC_READ is refused; one for writing, or for reading and
    // writing together, goes on to the system.
    HANDLE Create(const wchar_t* path, DWORD access, DWORD share, DWORD disposition,
                  DWORD flags) override {
        if (access == GENERIC_READ) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        return storage::win32::Calls::Create(path, access, share, disposition, flags);
    }

  private:
    storage::win32::UsingCalls using_{*this};
};
#else
class RefusedReading : public storage::posix::Calls {
  public:
    int Open(const char* path, int flags, mode_t mode) override {
        // The access mode is a field, not a bit (O_RDONLY is commonly 0), so it is masked out and
        // compared. Directories may still be opened for reading, and files for writing.
        if ((flags & O_ACCMODE) == O_RDONLY && (flags & O_DIRECTORY) == 0) {
            errno = EACCES;
            return -1;
        }
        return storage::posix::Calls::Open(path, flags, mode);
    }

  private:
    storage::posix::UsingCalls using_{*this};
};
#endif

// A system whose writes all fail with one error.
#ifdef _WIN32
class FailedWrites : public storage::win32::Calls {
  public:
    explicit FailedWrites(int error) : error_(static_cast<DWORD>(error)) {}
    BOOL Write(HANDLE, const void*, DWORD, DWORD*) override {
        SetLastError(error_);
        return FALSE;
    }

  private:
    DWORD error_;
    storage::win32::UsingCalls using_{*this};
};
#else
class FailedWrites : public storage::posix::Calls {
  public:
    explicit FailedWrites(int error) : error_(error) {}
    // Only the write is replaced; the other calls keep what the base class does, so the save fails
    // at its writing and not earlier.
    ssize_t Pwrite(int, const void*, std::size_t, off_t) override {
        errno = error_;
        return -1;
    }

  private:
    // Declared before using_, so the error is set before this object is put to use and outlives
    // that use.
    int error_;
    storage::posix::UsingCalls using_{*this};
};
#endif

// The common causes in the interface's language, any other in the system's own words, never
// a bare number.
TEST_F(RulerTest, AFailedSaveGivesItsReasonInJapaneseForTheCommonCauses) {
    struct Case {
        int error;
        const char* reason;  // nothing for the system's own words
    };
#ifdef _WIN32
    const Case cases[] = {
        {ERROR_DISK_FULL, "ディスクがいっぱいです。"},
        {ERROR_HANDLE_DISK_FULL, "ディスクがいっぱいです。"},
        {ERROR_ACCESS_DENIED, "アクセスが拒否されました。"},
        {ERROR_WRITE_PROTECT, "読み取り専用です。"},
        {ERROR_FILE_READ_ONLY, "読み取り専用です。"},
        {ERROR_LOCK_VIOLATION, "ほかのプログラムが使用しています。"},
        {ERROR_CRC, nullptr},
        {0x2000ABCD, nullptr},  // no text of the system's
    };
#else
    // ENOSPC and EDQUOT share one sentence, as do EACCES and EPERM; EIO stands for the errors
    // without a sentence of their own.
    const Case cases[] = {
        {ENOSPC, "ディスクがいっぱいです。"},   {EDQUOT, "ディスクがいっぱいです。"},
        {EACCES, "アクセスが拒否されました。"}, {EPERM, "アクセスが拒否されました。"},
        {EROFS, "読み取り専用です。"},          {EIO, nullptr},
    };
#endif
    // Started while writes still work, so the failures belong to Exit alone.
    Start();
    for (const Case& c : cases) {
        platform.messages.clear();
        {
            // The inner block ends the failing before the next case sets up its own error.
            FailedWrites failing(c.error);
            form1().Exit();
        }
        ASSERT_EQ(platform.messages.size(), 1u) << c.error;
        const std::string& box = platform.messages[0];
        // The reason runs from the label to the end of the box, so the exact comparison below also
        // shows that nothing follows it.
        std::string reason = box.substr(box.find("理由: ") + std::string("理由: ").size());
        if (c.reason != nullptr) {
            EXPECT_EQ(reason, c.reason) << c.error;
        } else {
            EXPECT_FALSE(reason.empty()) << c.error;
            EXPECT_NE(reason.find_first_not_of("0123456789 "), std::string::npos) << c.error;
            // With EIO, which is 5 on Linux, "Input/output error" passes and "error 5" does not.
            EXPECT_EQ(reason.find("error " + std::to_string(c.error)), std::string::npos) << reason;
        }
    }
}

// Defaults saved over it would lose what the file held.
TEST_F(RulerTest, AFileThatCouldNotBeReadAtTheStartIsNeverWrittenOverAndTheEndSaysWhy) {
    // Both values differ from the defaults, which are both and 0, so defaults written over them
    // would show.
    const std::string kept = "bdType=tate\r\nbdColor=255\r\n";
    ScratchDirectory::Write("Zumetra.ini", kept);
    {
        // The refusal lasts only through Start. By the time of the close the system would allow
        // the file again, so it stays as it was only because the program remembers the failed
        // reading.
        RefusedReading refused;
        Start();
    }
    EXPECT_FALSE(form1().RaiseQueryUnload(tk::vbFormControlMenu));
    EXPECT_EQ(platform.endedWith, 1);
    EXPECT_EQ(ScratchDirectory::Read("Zumetra.ini"), kept);
    // The box gives the refusal met at the start, though nothing refuses the program any more.
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_THAT(
        platform.messages[0],
        HasSubstr(
            "理由: 起動時に読み込めなかったため、上書きしません。アクセスが拒否されました。"));
}

}  // namespace
}  // namespace zumetra::testing
