#pragma once

#include <cstdint>

#include "toolkit/platform.h"

namespace zumetra::tk {

// The arguments of the three user32 calls the ruler window makes (Form's SetWindowLongW,
// SetLayeredWindowAttributes and SetWindowPos), under their Windows names. Only the code that
// makes those calls includes this: platform code sees the Windows headers' own definitions.
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr std::int32_t WS_EX_LAYERED = 0x80000;
inline constexpr std::uint32_t LWA_COLORKEY = 1;
inline constexpr WindowHandle HWND_TOPMOST = -1;
inline constexpr std::uint32_t SWP_NOSIZE = 1;
inline constexpr std::uint32_t SWP_NOMOVE = 2;

}  // namespace zumetra::tk
