#include "qt/font_config.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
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

// At the main thread's priority, the reader would keep the processor it shares, now and then,
// with the main thread or the X server that answers it while the application connects, and the
// window would map later by as much. It has time to spare: it ends well before it is waited for.
void YieldToMainThread() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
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

FontReader::FontReader()
    : thread_([this] {
          YieldToMainThread();
          config_ = FcInitLoadConfigAndFonts();
          if (config_ != nullptr) {
              defaultFace_ = DirectFace::Find(tk::Font{}, config_);
          }
          configRead_.count_down();
      }) {
    KeepOffProcessor(thread_, sched_getcpu());
}

FontReader::~FontReader() {
    Wait();
    LabelsDrawn();
}

FontReader::ReadAhead FontReader::ApplicationMade() {
    configRead_.wait();
    if (!fonts_.joinable() && !startOnInput_) {
        startOnInput_ = std::make_unique<OnFirstInput>([this] { WantFonts(); });
        qApp->installEventFilter(startOnInput_.get());
    }
    return {config_, std::move(defaultFace_)};
}

void FontReader::LabelsDrawn() {
    if (config_ != nullptr) {
        FcConfigDestroy(config_);
        config_ = nullptr;
    }
}

void FontReader::WantFonts() {
    if (!fonts_.joinable()) {
        // Started from the main thread, at its priority: the menu the user is about to open
        // waits for it, and at the reader's lower one it would wait long on a busy machine.
        fonts_ = std::thread([] { QFontDatabase::families(); });
    }
    if (startOnInput_ && qApp != nullptr) {
        qApp->removeEventFilter(startOnInput_.get());
        // It may be the filter that called.
        startOnInput_.release()->deleteLater();
    }
}

void FontReader::Wait() {
    for (std::thread* thread : {&thread_, &fonts_}) {
        if (thread->joinable()) {
            thread->join();
        }
    }
}

}  // namespace zumetra::qt
