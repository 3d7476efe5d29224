/*
 * Checks the icon tools from pixels to file bytes: first the scaling of a picture, then the
 * program icon at given sizes, then the PNG and ICO encodings. The encoders' output is taken apart
 * by small readers defined here, big-endian for PNG and little-endian for ICO, and by zlib's crc32
 * and uncompress, so the checks do not lean on the encoders themselves. Pixels are 0xAARRGGBB
 * values, stored row by row.
 */
#include <zlib.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tools/ico_format.h"
#include "tools/icon_scaling.h"
#include "tools/icon_sizes.h"
#include "tools/png_file.h"

namespace zumetra::tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kClear = 0x00000000u;

std::uint32_t PixelAt(const tk::Icon& icon, int x, int y) {
    return icon.pixels[static_cast<std::size_t>(y * icon.width + x)];
}

TEST(ScaledIconTest, WholeMultiplesCopyEveryPixel) {
    const tk::Icon& icon = tk::ProgramIcon();
    for (int factor : {1, 2, 4, 8}) {
        tk::Icon scaled = ScaledIcon(icon, icon.width * factor, icon.height * factor);
        for (int y = 0; y < scaled.height; ++y) {
            for (int x = 0; x < scaled.width; ++x) {
                // Integer division leads back to the source pixel: at factor 4, column 7 must
                // equal source column 1. ASSERT stops at the first mismatch, where EXPECT would
                // report thousands of pixels.
                ASSERT_EQ(PixelAt(scaled, x, y), PixelAt(icon, x / factor, y / factor))
                    << "factor " << factor << " at " << x << "," << y;
            }
        }
    }
}

// Expected channels are averages weighted by covered area, with halves rounded up: two black and
// two white pixels give 127.5, stored as 0x80. Colour is weighted by alpha as well, so one opaque
// white pixel among three clear ones keeps 0xFF in its colour channels while its alpha falls to
// 255 / 4 = 63.75, stored as 0x40.
TEST(ScaledIconTest, SmallerAndUnevenSizesBlendByCoveredArea) {
    struct Case {
        const char* what;
        tk::Icon icon;
        int width, height;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {"black and white make grey",
         {2, 2, {kBlack, kWhite, kWhite, kBlack}},
         1,
         1,
         {0xFF808080u}},
        // A transparent neighbour thins the colour out but does not darken it.
        {"an edge keeps its colour", {2, 2, {kWhite, kClear, kClear, kClear}}, 1, 1, {0x40FFFFFFu}},
        {"all clear stays clear", {2, 1, {kClear, kClear}}, 1, 1, {kClear}},
        // Three new pixels over two old ones: the middle one is half of each.
        {"one and a half",
         {2, 1, {0xFFFF0000u, 0xFF0000FFu}},
         3,
         1,
         {0xFFFF0000u, 0xFF800080u, 0xFF0000FFu}},
    };
    for (const Case& c : cases) {
        tk::Icon scaled = ScaledIcon(c.icon, c.width, c.height);
        EXPECT_EQ(scaled.pixels, c.expected) << c.what;
    }
}

TEST(ProgramIconAtTest, SmallSizesAreDrawnCrispInTheIconsOwnColours) {
    // Scaled down from 32 pixels, the ticks and the outline would blend into faint greys.
    constexpr std::uint32_t kOutline = 0xFF1E1E1Eu;
    for (int size : {16, 24}) {
        tk::Icon icon = ProgramIconAt(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        std::map<std::uint32_t, int> counts;
        for (std::uint32_t argb : icon.pixels) {
            ++counts[argb];
        }
        for (const auto& [argb, count] : counts) {
            EXPECT_TRUE(argb == kClear || argb == kWhite || argb == kBlack || argb == kOutline)
                << size << ": " << std::hex << argb;
        }
        // The lower bounds catch a picture that uses only permitted colours but leaves a part out.
        // At size 16 they ask for more than 32 white, 4 black and 16 outline pixels. A colour that
        // never occurred is inserted by operator[] with count 0 and so fails its bound.
        EXPECT_GT(counts[kWhite], size * 2) << size;
        EXPECT_GT(counts[kBlack], size / 4) << size;  // the ticks
        EXPECT_GT(counts[kOutline], size) << size;
    }
}

TEST(ProgramIconAtTest, OtherSizesComeFromTheThirtyTwoPixelPicture) {
    EXPECT_EQ(ProgramIconAt(32).pixels, tk::ProgramIcon().pixels);
    EXPECT_EQ(ProgramIconAt(64).pixels, ScaledIcon(tk::ProgramIcon(), 64, 64).pixels);
}

// The top byte is widened to unsigned before its shift, because as a promoted int a byte of 0x80
// or more would run into the sign bit.
std::uint32_t Big32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

TEST(PngFileTest, HoldsTheIconsPixelsAsRgbaWithValidChunks) {
    tk::Icon icon{2, 2, {0xFF112233u, kClear, 0x80445566u, kWhite}};
    Bytes png = PngFile(icon);
    ASSERT_EQ(Bytes(png.begin(), png.begin() + 8),
              (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    std::vector<std::string> types;
    Bytes idat;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so it takes 12 bytes
    // more than its length says. The walk starts behind the 8-byte signature and goes on while an
    // empty chunk would still fit.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        std::uint32_t length = Big32(png, at);
        std::string type(png.begin() + static_cast<long>(at) + 4,
                         png.begin() + static_cast<long>(at) + 8);
        types.push_back(type);
        // The CRC covers the type and the data but not the length field, hence the start at 4 and
        // the length + 4 bytes.
        EXPECT_EQ(Big32(png, at + 8 + length), crc32(0, png.data() + at + 4, length + 4)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(Big32(png, at + 8), 2u);
            EXPECT_EQ(Big32(png, at + 12), 2u);
            EXPECT_EQ(png[at + 16], 8);  // bits per channel
            EXPECT_EQ(png[at + 17], 6);  // RGBA
        }
        if (type == "IDAT") {
            idat.assign(png.begin() + static_cast<long>(at) + 8,
                        png.begin() + static_cast<long>(at + 8 + length));
        }
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

    // Each of the two rows holds a filter byte and two pixels of four bytes, 18 bytes in all.
    // uncompress fails if the stream unpacks to more than that.
    Bytes raw(2 * (1 + 2 * 4));
    uLongf size = static_cast<uLongf>(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &size, idat.data(), static_cast<uLong>(idat.size())), Z_OK);
    // Each row opens with filter byte 0, meaning the bytes are stored as they are. Alpha moves
    // from the front to the back: 0x80445566 becomes 44 55 66 80.
    EXPECT_EQ(raw, (Bytes{0, 0x11, 0x22, 0x33, 0xFF, 0, 0, 0, 0,  //
                          0, 0x44, 0x55, 0x66, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}));
}

std::uint32_t Little32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(IcoFileTest, ListsEveryImageAndStoresTwoHundredFiftySixAsZero) {
    Bytes small = IcoBitmap(ScaledIcon(tk::ProgramIcon(), 16, 16));
    // Three bytes that are no image at all: IcoFile has to store what it is given without looking
    // into it.
    Bytes large = {1, 2, 3};
    Bytes file = IcoFile({{16, 16, small}, {256, 256, large}});

    EXPECT_EQ(file[4], 2);  // two images
    // The header takes 6 bytes and each directory entry 16, so the first image starts at 38 and
    // the second entry at 22. Within an entry the image's size is at 8 and its file offset at 12.
    const std::size_t first = 6 + 2 * 16;
    EXPECT_EQ(file[6], 16);
    EXPECT_EQ(Little32(file, 6 + 8), small.size());
    EXPECT_EQ(Little32(file, 6 + 12), first);
    EXPECT_EQ(file[6 + 16], 0);  // 256 wide
    EXPECT_EQ(file[6 + 16 + 1], 0);
    EXPECT_EQ(Little32(file, 6 + 16 + 8), large.size());
    EXPECT_EQ(Little32(file, 6 + 16 + 12), first + small.size());
    EXPECT_EQ(Bytes(file.begin() + static_cast<long>(first + small.size()), file.end()), large);
    EXPECT_EQ(Little32(file, first + 8), 32u);  // the bitmap's height counts its mask
}

}  // namespace
}  // namespace zumetra::tools
