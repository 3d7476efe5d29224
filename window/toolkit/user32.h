#pragma once

#include <cstdint>

namespace zumetra::tk {

// A native window handle: an HWND on Windows, an opaque number elsewhere.
using WindowHandle = std::intptr_t;

// The arguments of the three user32 calls the ruler window makes.
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr std::int32_t WS_EX_LAYERED = 0x80000;
inline constexpr std::uint32_t LWA_COLORKEY = 1;
inline constexpr WindowHandle HWND_TOPMOST = -1;
inline constexpr std::uint32_t SWP_NOSIZE = 1;
inline constexpr std::uint32_t SWP_NOMOVE = 2;

// Why a form is asked to close.
inline constexpr std::int16_t vbFormControlMenu = 0;  // the user, by the close button
inline constexpr std::int16_t vbAppWindows = 2;       // the session is ending
inline constexpr std::int16_t vbAppTaskManager = 3;   // a task manager or a signal ends it

}  // namespace zumetra::tk
