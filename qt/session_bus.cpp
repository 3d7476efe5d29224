#include "qt/session_bus.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QtGlobal>

namespace zumetra::qt {
namespace {

// The bus libdbus takes, with no address given, before it would launch one.
bool RuntimeDirectoryHasABus() {
    QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat status = {};
    return !runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &status) == 0 &&
           S_ISSOCK(status.st_mode);
}

}  // namespace

void StayOffAnAbsentSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || RuntimeDirectoryHasABus()) {
        return;
    }
    // An address where no bus can answer: the connection fails at once, and Qt goes on without.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
}

}  // namespace zumetra::qt
