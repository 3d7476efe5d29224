#pragma once

#include <string>

namespace zumetra::qt {

// The session is a Wayland one, where the program runs through XWayland.
bool OnWayland();

// What stands in the way of reaching an X display, as one line for standard error; empty
// when the display can be reached.
std::string X11DisplayProblem();

}  // namespace zumetra::qt
