/*
 * Tests whether an X display can be reached by opening a throwaway connection, and turns a failure
 * into one line of text, with a hint added in a Wayland session.
 */
#include "qt/x11/x11_display.h"

#include <xcb/xcb.h>

#include <QtGlobal>
#include <cstdlib>
#include <string>

namespace zumetra::qt {

bool OnWayland() {
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           (session != nullptr && std::string(session) == "wayland");
}

std::string X11DisplayProblem() {
    std::string problem;
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        problem = std::string("zumetra: no X display: DISPLAY is ") +
                  (name == nullptr ? "not set" : "empty");
    } else {
        // Given null, xcb_connect reads DISPLAY itself; it returns an object even on failure, so
        // both outcomes end in the disconnect.
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection) != 0) {
            problem = std::string("zumetra: cannot open the X display \"") + name + "\"";
        }
        xcb_disconnect(connection);
    }
    if (!problem.empty() && OnWayland()) {
        problem += " (on Wayland, zumetra needs XWayland)";
    }
    return problem;
}

}  // namespace zumetra::qt
