#include "font_config.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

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

}  // namespace

FontReader::FontReader()
    : thread_([this] {
          FcInit();
          applicationMade_.wait();
          // None if the program is ending before its application was made.
          if (qGuiApp != nullptr) {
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

void FontReader::Wait() {
    if (thread_.joinable()) {
        ApplicationMade();
        thread_.join();
    }
}

}  // namespace zumetra::qt
