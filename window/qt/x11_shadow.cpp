/*
 * Writes a single 32-bit zero into a property of the window, whose winId() call creates the native
 * window if there is none yet to carry it.
 */
#include "x11_shadow.h"

#include <QWidget>

#include "x11_xcb.h"

namespace zumetra::qt {

void DrawNoShadow(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    auto id = static_cast<xcb_window_t>(window.winId());
    auto [noShadow] = Atoms<1>(connection, {"_COMPTON_SHADOW"});
    const std::uint32_t off = 0;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, noShadow, XCB_ATOM_CARDINAL, 32, 1,
                        &off);
    xcb_flush(connection);
}

}  // namespace zumetra::qt
