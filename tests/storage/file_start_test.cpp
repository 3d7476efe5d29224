#include "storage/file_start.h"

#include <gtest/gtest.h>

#include <string>

#include "scratch_directory.h"
#include "storage/failure.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#endif

namespace zumetra::storage {
namespace {

using testing::ScratchDirectory;

// Every byte differs from its neighbours, so that a start read from the wrong place shows.
std::string Numbered(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        // The pattern repeats every 78 bytes, not a divisor of 4096: byte 0 is 'a' but byte 4096
        // is 'p'.
        text.push_back(static_cast<char>('a' + i % 26 + (i / 26) % 3));
    }
    return text;
}

TEST(ReadFileStartTest, GivesTheFirstLimitBytesAndNoMoreAroundTheSizeOfItsBuffer) {
    ScratchDirectory directory;
    for (std::size_t length : {0, 1, 100, 4095, 4096, 4097, 8192, 12289}) {
        std::string bytes = Numbered(length);
        ScratchDirectory::Write("file", bytes);
        for (std::size_t limit : {0, 1, 10, 4095, 4096, 4097, 8191, 8193, 20000}) {
            std::error_code error;
            EXPECT_EQ(ReadFileStart("file", limit, error), bytes.substr(0, limit))
                << length << " bytes, limit " << limit;
        }
    }
}

TEST(ReadFileStartTest, GivesNothingForNoFileAndSaysSo) {
    ScratchDirectory directory;
    std::error_code error;
    EXPECT_EQ(ReadFileStart("missing", 10, error), std::nullopt);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

#ifndef _WIN32
// Opening a FIFO, even without waiting, would release a writer waiting at its other end and
// throw its data away: it is not opened at all, nor through a link.
TEST(ReadFileStartTest, AFifoIsNeverOpened) {
    ScratchDirectory directory;
    ASSERT_EQ(::mkfifo("fifo", 0666), 0);
    std::filesystem::create_symlink("fifo", "link");
    std::atomic<bool> released = false;
    std::thread writer([&] {
        ::close(::open("fifo", O_WRONLY));
        released = true;
    });
    for (const char* name : {"fifo", "link"}) {
        std::error_code error;
        EXPECT_EQ(ReadFileStart(name, 10, error), std::nullopt) << name;
        EXPECT_EQ(error, NotARegularFile()) << name;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(released);
    ::close(::open("fifo", O_RDONLY | O_NONBLOCK));
    writer.join();
}
#endif

}  // namespace
}  // namespace zumetra::storage
