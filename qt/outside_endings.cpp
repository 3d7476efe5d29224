#include "qt/outside_endings.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <utility>

#include "toolkit/form.h"

namespace zumetra::qt {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The self-pipe: the signal handler only writes a byte, the event loop reads it.
int signalPipe[2] = {-1, -1};
// The form to ask when the process ends behind the program's back; null once it ended.
tk::Form* exitingForm = nullptr;

void WriteSignal(int number) {
    int saved = errno;
    auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] ssize_t ignored = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

void AskAtExit() {
    if (tk::Form* form = std::exchange(exitingForm, nullptr)) {
        form->RaiseQueryUnload(tk::vbAppWindows);
    }
}

}  // namespace

OutsideEndings::OutsideEndings(tk::Form& form) : form_(form) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [&form] {
            unsigned char byte;
            while (::read(signalPipe[0], &byte, 1) > 0) {
            }
            form.RaiseQueryUnload(tk::vbAppTaskManager);
        });
        struct sigaction action = {};
        action.sa_handler = WriteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int number : kEndingSignals) {
            struct sigaction before = {};
            if (sigaction(number, nullptr, &before) == 0 && before.sa_handler != SIG_IGN &&
                sigaction(number, &action, nullptr) == 0) {
                caught_.push_back(number);
            }
        }
    }
    exitingForm = &form;
    std::atexit(AskAtExit);
    QCoreApplication::instance()->installEventFilter(this);
}

// The program never quits the application itself, and it does not quit when its last window
// closes: a quit of the application is the session manager's "die" at the end of the session.
// Let through, it would close the windows as if the user had, and a failed save would then
// wait for an answer in a box while the logout waits for the program.
bool OutsideEndings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        form_.RaiseQueryUnload(tk::vbAppWindows);
        return true;
    }
    return false;
}

OutsideEndings::~OutsideEndings() {
    exitingForm = nullptr;
    for (int number : caught_) {
        std::signal(number, SIG_DFL);
    }
    for (int& end : signalPipe) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
}

}  // namespace zumetra::qt
