#pragma once

#include <cstdint>

namespace zumetra::tk {

// Key codes as KeyDown reports them: Windows' virtual-key numbers, which the Win32 platform
// passes on as they come.
inline constexpr std::int16_t vbKeyLeft = 0x25;
inline constexpr std::int16_t vbKeyUp = 0x26;
inline constexpr std::int16_t vbKeyRight = 0x27;
inline constexpr std::int16_t vbKeyDown = 0x28;
inline constexpr std::int16_t vbKeyApps = 0x5D;  // the context-menu key
inline constexpr std::int16_t vbKeyF10 = 0x79;

// The key code of an X11 keysym, the native key of the Qt platform; 0 for a key the program
// makes no use of.
std::int16_t KeyCodeOfKeysym(std::uint32_t keysym);

}  // namespace zumetra::tk
