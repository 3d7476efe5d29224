#include "qt/qt_start.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "qt/x11/x11_display.h"

namespace zumetra::qt {
namespace {

QtMessageHandler passOn = nullptr;
std::mutex heldLock;
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> held;

void WatchStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const char* category = context.category == nullptr ? "" : context.category;
    if (type == QtFatalMsg) {
        std::string problem = X11DisplayProblem();
        if (problem.empty()) {
            std::lock_guard lock(heldLock);
            for (const HeldMessage& earlier : held) {
                std::fprintf(stderr, "%s: %s\n", earlier.category.c_str(),
                             qUtf8Printable(earlier.text));
            }
            problem = "zumetra: " + message.toStdString();
        }
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::fflush(nullptr);
        std::_Exit(1);
    }
    if (std::string_view(category).starts_with("qt.qpa")) {
        std::lock_guard lock(heldLock);
        held.push_back({type, category, message});
        return;
    }
    passOn(type, context, message);
}

}  // namespace

QtStartWatch::QtStartWatch() {
    passOn = qInstallMessageHandler(WatchStart);
}

QtStartWatch::~QtStartWatch() {
    qInstallMessageHandler(passOn);
    std::lock_guard lock(heldLock);
    for (const HeldMessage& message : held) {
        QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        passOn(message.type, context, message.text);
    }
    held.clear();
}

void PrepareQtEnvironment() {
    // Wayland lets no client place itself or stay on top, whatever platform the session
    // prefers for Qt programs.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // A fractional or doubled device pixel would blur the 1-pixel ticks or put them off by a
    // pixel. Twips still follow the screen's logical DPI, Xft.dpi included.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    for (const char* scaling :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
          "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_DEVICE_PIXEL_RATIO"}) {
        qunsetenv(scaling);
    }
}

}  // namespace zumetra::qt
