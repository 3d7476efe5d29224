#pragma once

#include <string>

namespace zumetra::qt {

// Sets Qt's environment before the QApplication is made: the program runs on X11, through
// XWayland on a Wayland desktop, and one of its pixels is one device pixel whatever scale
// the environment asks Qt for.
void PrepareQtEnvironment();

// The session is a Wayland one, where the program runs through XWayland.
bool OnWayland();

// What stands in the way of reaching an X display, as one line for standard error; empty
// when the display can be reached.
std::string X11DisplayProblem();

// While it lives, around the making of the QApplication: should Qt fail to start, the program
// ends with status 1 and one line saying what stands in the way, most often the display,
// instead of Qt's abort. Qt's platform messages are held back meanwhile, and passed on once
// the application is made. The display is only probed when Qt fails, so that a start pays no
// second connection for it.
class QtStartWatch {
  public:
    QtStartWatch();
    ~QtStartWatch();
    QtStartWatch(const QtStartWatch&) = delete;
    QtStartWatch& operator=(const QtStartWatch&) = delete;
};

}  // namespace zumetra::qt
