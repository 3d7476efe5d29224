#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/icon.h"

namespace zumetra::tools {

// Windows' .ico layout. Standard library only, so that a build tool on the building machine
// can write the .exe's icon with it.

// One image of an icon file: its size and its bytes, either an IcoBitmap or a whole PNG file
// (what Windows expects for the large sizes, which would be big as bitmaps).
struct IcoImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;
};

// An image as a 32-bit bitmap with its AND mask: the form CreateIconFromResourceEx takes.
std::vector<std::uint8_t> IcoBitmap(const tk::Icon& icon);

// The icon file holding the images in the order given.
std::vector<std::uint8_t> IcoFile(const std::vector<IcoImage>& images);

// The icon file holding just this one bitmap.
std::vector<std::uint8_t> IcoFile(const tk::Icon& icon);

// Where the first image starts inside a file of one image.
inline constexpr std::size_t kIcoImageOffset = 6 + 16;

}  // namespace zumetra::tools
