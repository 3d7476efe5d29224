/*
 * Compares what ReadFileStart returns with the same prefix cut from bytes held in memory, over
 * file lengths and limits on both sides of multiples of 4096. A missing file must give nullopt,
 * while an empty one gives an empty string.
 */
#include "file_start.h"

#include <gtest/gtest.h>

#include <string>

#include "scratch_directory.h"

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
            EXPECT_EQ(ReadFileStart("file", limit), bytes.substr(0, limit))
                << length << " bytes, limit " << limit;
        }
    }
}

TEST(ReadFileStartTest, GivesNothingForNoFile) {
    ScratchDirectory directory;
    EXPECT_EQ(ReadFileStart("missing", 10), std::nullopt);
}

}  // namespace
}  // namespace zumetra::storage
