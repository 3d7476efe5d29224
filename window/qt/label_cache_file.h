#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zumetra::qt {

// Text measurements and glyph outlines kept from one run to the next, and what they were made
// from. A start that finds them still valid draws its labels without the font stack.
struct CachedLabels {
    // What the entries depend on that no file shows: the toolkit, the display's settings.
    std::string stamp;
    // The files whose change makes the entries stale, with their modification time then in
    // nanoseconds; -1 for one that did not exist.
    std::vector<std::pair<std::string, std::int64_t>> inputs;
    // By text and font: width and height in pixels.
    std::map<std::string, std::array<int, 2>> sizes;
    // By text, font and box: the glyphs' pixels as rectangles (x, y, width, height).
    std::map<std::string, std::vector<std::array<int, 4>>> outlines;

    bool operator==(const CachedLabels&) const = default;
};

std::string CachedLabelsText(const CachedLabels& labels);
// Nothing for a file that is not one whole cache of this format.
std::optional<CachedLabels> ParseCachedLabels(std::string_view text);

}  // namespace zumetra::qt
