/*
 * Hands out Qt's own XCB connection, or null when Qt isn't running on X11.
 */
#include "x11_xcb.h"

#include <QGuiApplication>

namespace zumetra::qt {

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace zumetra::qt
