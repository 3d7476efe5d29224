#pragma once

#include <cstdint>
#include <vector>

namespace zumetra::tk {

// A small picture as 0xAARRGGBB pixels, row by row from the top.
struct Icon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The program icon: both windows, the version box's picture and the executables carry it.
const Icon& ProgramIcon();

// A picture from the lines of an XPM image with "c None" or "c #RRGGBB" colours.
Icon IconFromXpm(const char* const* xpm);

}  // namespace zumetra::tk
