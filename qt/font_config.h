#pragma once

#include <QObject>
#include <latch>
#include <memory>
#include <thread>

#include "qt/direct_face.h"

namespace zumetra::qt {

// Reads fontconfig's configuration and finds the face of the toolkit's default font on a thread
// beside the main one while QApplication connects to the display, as the ruler's labels are
// drawn in it straight from fontconfig and FreeType before its window is mapped. Qt's font
// database, which reads every font of the system, waits for the first pointer over a window or
// the first key, and is then loaded on a second thread, ahead of the menu or dialog that may
// follow.
// Made before the QApplication; Qt's font database is thread-safe.
class FontReader {
  public:
    FontReader();
    ~FontReader();
    FontReader(const FontReader&) = delete;
    FontReader& operator=(const FontReader&) = delete;

    // Once the application is made: fontconfig's configuration with the system's fonts, read
    // for the ruler's labels alone (null if it could not be read), and the default font's face.
    struct ReadAhead {
        FcConfig* config = nullptr;
        DirectFace::Found defaultFace;
    };
    ReadAhead ApplicationMade();
    // Once the ruler's labels are drawn: that configuration, which maps every font cache of the
    // system, is let go; Qt reads its own when its fonts are wanted.
    void LabelsDrawn();
    // Before the QApplication goes.
    void Wait();

  private:
    void WantFonts();

    FcConfig* config_ = nullptr;
    DirectFace::Found defaultFace_;
    std::latch configRead_{1};
    std::unique_ptr<QObject> startOnInput_;
    std::thread thread_;
    std::thread fonts_;
};

}  // namespace zumetra::qt
