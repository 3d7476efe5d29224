#pragma once

#include <cstdint>

namespace zumetra::tk {

// Mouse buttons as events report them: one button in MouseDown, the set held in MouseMove.
inline constexpr std::int16_t vbLeftButton = 1;
inline constexpr std::int16_t vbRightButton = 2;
inline constexpr std::int16_t vbMiddleButton = 4;
// The keys held, as events report them in Shift.
inline constexpr std::int16_t vbShiftMask = 1;
inline constexpr std::int16_t vbCtrlMask = 2;
inline constexpr std::int16_t vbAltMask = 4;

// Why a form is asked to close.
inline constexpr std::int16_t vbFormControlMenu = 0;  // the user, by the close button
inline constexpr std::int16_t vbAppWindows = 2;       // the session is ending
inline constexpr std::int16_t vbAppTaskManager = 3;   // a task manager or a signal ends it

// The Button and Shift arguments of an event from what a platform reads off its native event.
constexpr std::int16_t ButtonCode(bool left, bool right, bool middle) {
    return static_cast<std::int16_t>((left ? vbLeftButton : 0) | (right ? vbRightButton : 0) |
                                     (middle ? vbMiddleButton : 0));
}
constexpr std::int16_t ShiftCode(bool shift, bool ctrl, bool alt) {
    return static_cast<std::int16_t>((shift ? vbShiftMask : 0) | (ctrl ? vbCtrlMask : 0) |
                                     (alt ? vbAltMask : 0));
}

}  // namespace zumetra::tk
