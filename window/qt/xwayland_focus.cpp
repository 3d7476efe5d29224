/*
 * Drops X focus-out events before Qt handles them, for as long as the object lives, provided
 * OnWayland() held when it was made.
 */
#include "xwayland_focus.h"

#include <xcb/xcb.h>

#include <QCoreApplication>

#include "x11_display.h"

namespace zumetra::qt {
XWaylandMenuFocus::XWaylandMenuFocus() {
    if (OnWayland()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        installed_ = true;
    }
}

XWaylandMenuFocus::~XWaylandMenuFocus() {
    if (installed_) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool XWaylandMenuFocus::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // The message may be read as an xcb event only under this type name, so the check precedes the
    // cast.
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    // The high bit marks an event another client sent.
    return (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) ==
           XCB_FOCUS_OUT;
}

}  // namespace zumetra::qt
