#include "tools/ico_format.h"

#include <gtest/gtest.h>

namespace zumetra::tools {
namespace {

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A 2 x 2 icon whose top-right pixel is transparent.
TEST(IcoFileTest, WritesOneImageBottomUpWithItsTransparencyMask) {
    tk::Icon icon{2, 2, {0xFFFF0000u, 0x00000000u, 0xFF00FF00u, 0xFF0000FFu}};
    std::vector<std::uint8_t> file = IcoFile(icon);

    const std::size_t pixels = kIcoImageOffset + 40;
    const std::size_t mask = pixels + 4 * 4;
    ASSERT_EQ(file.size(), mask + 2 * 4);
    EXPECT_EQ(U32At(file, 6 + 8), file.size() - kIcoImageOffset);  // the image's size
    EXPECT_EQ(U32At(file, 6 + 12), kIcoImageOffset);
    EXPECT_EQ(U32At(file, kIcoImageOffset + 8), 4u);  // height: image and mask
    // The bottom row comes first.
    EXPECT_EQ(U32At(file, pixels), 0xFF00FF00u);
    EXPECT_EQ(U32At(file, pixels + 8), 0xFFFF0000u);
    EXPECT_EQ(file[mask], 0x00);      // bottom row: both opaque
    EXPECT_EQ(file[mask + 4], 0x40);  // top row: the second pixel transparent
}

TEST(IcoFileTest, TheProgramIconIsThirtyTwoSquare) {
    std::vector<std::uint8_t> file = IcoFile(tk::ProgramIcon());
    EXPECT_EQ(file[6], 32);
    EXPECT_EQ(file[7], 32);
    EXPECT_EQ(file.size(), kIcoImageOffset + 40 + 32 * 32 * 4 + 32 * 4);
}

}  // namespace
}  // namespace zumetra::tools
