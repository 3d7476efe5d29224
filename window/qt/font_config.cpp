#include "font_config.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <functional>

namespace zumetra::qt {
namespace {

// Sharing the main thread's processor, the reader would often make the scheduler move the main
// thread to another, cold one, and the main thread would lose more than the reader saves.
void KeepOffProcessor(std::thread& thread, int cpu) {
    cpu_set_t others;
    CPU_ZERO(&others);
    if (cpu >= 0 && sched_getaffinity(0, sizeof others, &others) == 0 && CPU_ISSET(cpu, &others) &&
        CPU_COUNT(&others) > 1) {
        CPU_CLR(cpu, &others);
        pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
    }
}

// Calls back at the first sign of a user about to open a menu or a dialog.
class OnFirstInput : public QObject {
  public:
    explicit OnFirstInput(std::function<void()> input) : input_(std::move(input)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Enter:
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
                input_();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    std::function<void()> input_;
};

}  // namespace

FontReader::FontReader(std::filesystem::path labelFile)
    : thread_([this, file = std::move(labelFile)] {
          ahead_.labels = file.empty() ? LabelCache() : LabelCache(file);
          ahead_.xftResources = XftResourcesOfDisplay();
          bool warm = ahead_.labels.Warm();
          labelsRead_.count_down();
          if (warm) {
              fontsWanted_.wait();
          }
          if (ending_) {
              return;
          }
          FcInit();
          applicationMade_.wait();
          // None if the program is ending before its application was made.
          if (qGuiApp != nullptr && !ending_) {
              QFontDatabase::families();
          }
      }) {
    KeepOffProcessor(thread_, sched_getcpu());
}

FontReader::~FontReader() {
    Wait();
}

void FontReader::ApplicationMade() {
    if (!told_) {
        told_ = true;
        applicationMade_.count_down();
    }
}

FontReader::ReadAhead FontReader::TakeReadAhead() {
    labelsRead_.wait();
    if (ahead_.labels.Warm() && !wanted_) {
        startOnInput_ = std::make_unique<OnFirstInput>([this] { WantFonts(); });
        qApp->installEventFilter(startOnInput_.get());
    }
    return std::move(ahead_);
}

void FontReader::WantFonts() {
    if (!wanted_) {
        wanted_ = true;
        fontsWanted_.count_down();
    }
    if (startOnInput_ && qApp != nullptr) {
        qApp->removeEventFilter(startOnInput_.get());
        // It may be the filter that called.
        startOnInput_.release()->deleteLater();
    }
}

void FontReader::Wait() {
    if (thread_.joinable()) {
        if (!wanted_) {
            ending_ = true;
        }
        ApplicationMade();
        WantFonts();
        thread_.join();
    }
}

}  // namespace zumetra::qt
