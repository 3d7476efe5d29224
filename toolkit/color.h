#pragma once

#include <cstdint>

namespace zumetra::tk {

// Colours are 0x00BBGGRR. A value with the top bit set names a system colour by its index in
// the low byte, as 0x80000008 names the window-text colour.
using Color = std::int32_t;

constexpr Color Rgb(int red, int green, int blue) {
    return static_cast<Color>((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}
constexpr int RedOf(Color c) {
    return c & 0xFF;
}
constexpr int GreenOf(Color c) {
    return (c >> 8) & 0xFF;
}
constexpr int BlueOf(Color c) {
    return (c >> 16) & 0xFF;
}

constexpr Color SystemColor(int index) {
    return static_cast<Color>(0x80000000u | index);
}
constexpr bool IsSystemColor(Color c) {
    return (static_cast<std::uint32_t>(c) & 0x80000000u) != 0;
}
constexpr int SystemColorIndex(Color c) {
    return c & 0xFF;
}

inline constexpr Color kButtonFace = SystemColor(15);
inline constexpr Color kWindowBackground = SystemColor(5);
inline constexpr Color kWindowText = SystemColor(8);

}  // namespace zumetra::tk
