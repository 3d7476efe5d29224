/*
 * Decodes XPM text, an array of strings, into 0xAARRGGBB pixels: the header string sizes the
 * image, the colour lines fill a palette, and each row is cut into keys looked up there.
 */
#include "toolkit/icon.h"

#include <cstdio>
#include <map>
#include <string>

namespace {
#include "zumetra.xpm"
}

namespace zumetra::tk {
namespace {

std::uint32_t ColorOf(const std::string& spec) {
    // "c None" or "c #RRGGBB"
    auto hash = spec.find('#');
    if (hash == std::string::npos) {
        return 0;
    }
    // XPM colours carry no alpha, so full opacity is added: "c #102030" becomes 0xFF102030, while
    // "c None" above gives 0, fully transparent.
    return 0xFF000000u | static_cast<std::uint32_t>(std::stoul(spec.substr(hash + 1), nullptr, 16));
}

}  // namespace

Icon IconFromXpm(const char* const* xpm) {
    Icon icon;
    int colors = 0, charsPerPixel = 0;
    std::sscanf(xpm[0], "%d %d %d %d", &icon.width, &icon.height, &colors, &charsPerPixel);
    std::map<std::string, std::uint32_t> palette;
    for (int i = 1; i <= colors; ++i) {
        std::string line = xpm[i];
        // The key is cut off by length first, so a key character may itself be a space or '#'.
        palette[line.substr(0, charsPerPixel)] = ColorOf(line.substr(charsPerPixel));
    }
    for (int y = 0; y < icon.height; ++y) {
        std::string row = xpm[1 + colors + y];
        for (int x = 0; x < icon.width; ++x) {
            icon.pixels.push_back(palette[row.substr(x * charsPerPixel, charsPerPixel)]);
        }
    }
    return icon;
}

const Icon& ProgramIcon() {
    static const Icon icon = IconFromXpm(zumetra_xpm);
    return icon;
}

}  // namespace zumetra::tk
