#pragma once

#include <latch>
#include <thread>

namespace zumetra::qt {

// Reads the system's fonts on a thread beside the main one: fontconfig's configuration while
// QApplication connects to the display, then Qt's font database as soon as the application
// exists. The first text, the ruler's labels measured and drawn before its window is mapped,
// finds both done. Made before the QApplication; Qt's font database is thread-safe.
class FontReader {
  public:
    FontReader();
    ~FontReader();
    FontReader(const FontReader&) = delete;
    FontReader& operator=(const FontReader&) = delete;

    void ApplicationMade();
    // Before the QApplication goes.
    void Wait();

  private:
    std::latch applicationMade_{1};
    bool told_ = false;
    std::thread thread_;
};

}  // namespace zumetra::qt
