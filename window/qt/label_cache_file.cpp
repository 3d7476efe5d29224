/*
 * Turns a CachedLabels into text, one entry a line, and back. CachedLabelsText writes the header,
 * the entries and an end line with their count. ParseCachedLabels cuts the text into lines, has
 * TakeEntry read each through Words into the labels, and hands them out only if the end line
 * agrees, so a caller gets the whole cache or nothing. The writer and TakeEntry must keep the same
 * order of words, so a change to one needs the other.
 */
#include "label_cache_file.h"

#include <charconv>
#include <cstddef>

namespace zumetra::qt {
namespace {

// Compared as a whole line, so a new number here turns away files in the earlier layout.
constexpr std::string_view kHeader = "zumetra-labels 1";
// Far above what any ruler needs; a file claiming more is not ours.
constexpr long kMostRectangles = 1 << 16;
// The least x or y of a rectangle; widths and heights start at 0. With both ends this small,
// adding a width to an x cannot overflow an int.
constexpr long kLeast = -(1 << 16);
constexpr long kMost = 1 << 16;

constexpr char kHexDigits[] = "0123456789abcdef";

// Ids hold NULs and any UTF-8, paths any byte: hex keeps each on one word of its line.
std::string Hex(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // Unsigned, as a negative char would index before the digits. The byte 0x4a gives 4 and 10, so
    // "4a".
    for (unsigned char c : bytes) {
        hex += kHexDigits[c >> 4];
        hex += kHexDigits[c & 15];
    }
    return hex;
}

std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    // Lower case only, as Hex writes it; -1 marks any other character.
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = digit(hex[i]);
        int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// The words of one line, taken one at a time.
class Words {
  public:
    explicit Words(std::string_view line) : rest_(line) {}

    std::string_view Next() {
        std::size_t end = rest_.find(' ');
        // With no space left, end is npos and the word is all that remains. Two spaces in a row
        // give an empty word, which is how an empty id is read back.
        std::string_view word = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        return word;
    }
    template <class Int>
    std::optional<Int> Number(Int least, Int most) {
        std::string_view word = Next();
        Int value{};
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // from_chars stops at the first character it cannot use, so the end is checked as well:
        // "12x" is refused, not read as 12. A number too large for Int comes back as an error.
        if (word.empty() || error != std::errc() || end != word.data() + word.size() ||
            value < least || value > most) {
            return std::nullopt;
        }
        return value;
    }
    std::optional<std::string> Bytes() { return FromHex(Next()); }
    bool Done() const { return rest_.empty(); }

  private:
    std::string_view rest_;
};

// One entry line into labels; false for a line that is not one.
bool TakeEntry(std::string_view kind, Words& words, CachedLabels& labels) {
    // On false the labels may be partly filled, so the caller has to throw them away.
    if (kind == "stamp") {
        auto stamp = words.Bytes();
        labels.stamp = stamp.value_or("");
        return stamp.has_value();
    }
    if (kind == "input") {
        // -1 is let through as the time of a file that did not exist.
        auto time = words.Number<std::int64_t>(-1, INT64_MAX);
        auto path = words.Bytes();
        if (!time || !path) {
            return false;
        }
        labels.inputs.emplace_back(std::move(*path), *time);
        return true;
    }
    // The remaining kinds, size and outline, both start with an id.
    auto id = words.Bytes();
    if (!id) {
        return false;
    }
    if (kind == "size") {
        auto width = words.Number<int>(0, kMost);
        auto height = words.Number<int>(0, kMost);
        if (!width || !height) {
            return false;
        }
        labels.sizes[*id] = {*width, *height};
        return true;
    }
    if (kind != "outline") {
        return false;
    }
    // Bounded before the vector is made, so a wrong count claims at most 65536 rectangles of 16
    // bytes, 1 MiB.
    auto count = words.Number<long>(0, kMostRectangles);
    if (!count) {
        return false;
    }
    std::vector<std::array<int, 4>> rectangles(static_cast<std::size_t>(*count));
    for (auto& rectangle : rectangles) {
        for (int i = 0; i < 4; ++i) {
            // The first two numbers are x and y, which may be negative; the others are width and
            // height.
            auto value = words.Number<int>(i < 2 ? kLeast : 0, kMost);
            if (!value) {
                return false;
            }
            rectangle[static_cast<std::size_t>(i)] = *value;
        }
    }
    labels.outlines[*id] = std::move(rectangles);
    return true;
}

}  // namespace

std::string CachedLabelsText(const CachedLabels& labels) {
    std::string text(kHeader);
    text += "\nstamp " + Hex(labels.stamp) + '\n';
    for (const auto& [path, time] : labels.inputs) {
        text += "input " + std::to_string(time) + ' ' + Hex(path) + '\n';
    }
    for (const auto& [id, size] : labels.sizes) {
        text += "size " + Hex(id) + ' ' + std::to_string(size[0]) + ' ' + std::to_string(size[1]) +
                '\n';
    }
    // A rectangle at 0, 2 that is 3 wide and 8 high, under the id "A", becomes "outline 41 1 0 2 3
    // 8".
    for (const auto& [id, rectangles] : labels.outlines) {
        text += "outline " + Hex(id) + ' ' + std::to_string(rectangles.size());
        for (const auto& rectangle : rectangles) {
            for (int value : rectangle) {
                text += ' ' + std::to_string(value);
            }
        }
        text += '\n';
    }
    // A file cut short, by a crash while it was written, lacks this last line.
    std::size_t entries = 1 + labels.inputs.size() + labels.sizes.size() + labels.outlines.size();
    // The 1 is the stamp's line: with 2 inputs, 3 sizes and 1 outline this writes "end 7". The
    // header and this line are not counted.
    text += "end " + std::to_string(entries) + '\n';
    return text;
}

std::optional<CachedLabels> ParseCachedLabels(std::string_view text) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos || text.substr(0, end) != kHeader) {
        return std::nullopt;
    }
    CachedLabels labels;
    std::size_t entries = 0;
    for (std::size_t at = end + 1; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        // Each line has to close with a newline, so a last line cut in the middle is refused.
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        Words words(text.substr(at, end - at));
        std::string_view kind = words.Next();
        if (kind == "end") {
            auto count = words.Number<std::size_t>(0, SIZE_MAX);
            // A count that could not be read is nullopt, which equals no number. Nothing may
            // follow the end line.
            bool whole = count == entries && words.Done() && end + 1 == text.size();
            return whole ? std::optional(std::move(labels)) : std::nullopt;
        }
        if (!TakeEntry(kind, words, labels) || !words.Done()) {
            return std::nullopt;
        }
        ++entries;
    }
    // The lines ran out before an end line came.
    return std::nullopt;
}

}  // namespace zumetra::qt
