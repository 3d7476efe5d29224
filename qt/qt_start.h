#pragma once

namespace zumetra::qt {

// Sets Qt's environment before the QApplication is made: the program runs on X11, through
// XWayland on a Wayland desktop, and one of its pixels is one device pixel whatever scale
// the environment asks Qt for.
void PrepareQtEnvironment();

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
