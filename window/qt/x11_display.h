#pragma once

#include <string>

namespace zumetra::qt {

// Sets Qt's environment before the QApplication is made: the program runs on X11, through
// XWayland on a Wayland desktop, and one of its pixels is one device pixel whatever scale
// the environment asks Qt for.
void PrepareQtEnvironment();

// What stands in the way of reaching an X display, as one line for standard error; empty
// when the display can be reached.
std::string X11DisplayProblem();

}  // namespace zumetra::qt
