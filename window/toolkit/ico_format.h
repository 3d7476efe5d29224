#pragma once

#include <cstdint>
#include <vector>

#include "icon.h"

namespace zumetra::tk {

// An icon in Windows' .ico layout, one 32-bit image with its AND mask. Standard library
// only, so that a build tool on the building machine can write the .exe's icon with it.
std::vector<std::uint8_t> IcoFile(const Icon& icon);

// Where the image itself (header, pixels, mask) starts inside IcoFile's bytes.
inline constexpr std::size_t kIcoImageOffset = 6 + 16;

}  // namespace zumetra::tk
