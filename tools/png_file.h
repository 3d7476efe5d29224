#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/icon.h"

namespace zumetra::tools {

// The icon as a PNG file: 8-bit RGBA, deflate-compressed.
std::vector<std::uint8_t> PngFile(const tk::Icon& icon);

}  // namespace zumetra::tools
