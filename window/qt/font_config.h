#pragma once

#include <QObject>
#include <atomic>
#include <filesystem>
#include <latch>
#include <memory>
#include <string>
#include <thread>

#include "label_cache.h"

namespace zumetra::qt {

// Reads what the first text needs on a thread beside the main one, while QApplication connects
// to the display: the label cache, and, when that holds nothing for this start, the system's
// fonts (fontconfig's configuration, then Qt's font database as soon as the application
// exists), as the ruler's labels are measured and drawn before its window is mapped. After a
// start from the cache the fonts wait for the first pointer over a window or the first key,
// ahead of the menu or dialog that may follow. Made before the QApplication; Qt's font database
// is thread-safe.
class FontReader {
  public:
    explicit FontReader(std::filesystem::path labelFile);
    ~FontReader();
    FontReader(const FontReader&) = delete;
    FontReader& operator=(const FontReader&) = delete;

    void ApplicationMade();
    // What the thread read first: the label cache, and the display's Xft resources for its
    // stamp. Once only.
    struct ReadAhead {
        LabelCache labels;
        std::string xftResources;
    };
    ReadAhead TakeReadAhead();
    // Before the QApplication goes.
    void Wait();

  private:
    void WantFonts();

    ReadAhead ahead_;
    std::latch labelsRead_{1};
    std::latch applicationMade_{1};
    std::latch fontsWanted_{1};
    bool told_ = false;
    bool wanted_ = false;
    std::atomic<bool> ending_ = false;
    std::unique_ptr<QObject> startOnInput_;
    std::thread thread_;
};

}  // namespace zumetra::qt
