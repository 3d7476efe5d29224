/*
 * Swallows X focus-outs through an application-wide native event filter, installed and removed
 * together with the MenuOpens and MenuCloses calls on the shared keys object.
 */
#include "qt/x11/xwayland_menu_focus.h"

#include <xcb/xcb.h>

#include <QCoreApplication>

namespace zumetra::qt {

XWaylandMenuFocus::XWaylandMenuFocus(XWaylandKeys& keys) : keys_(keys) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    keys_.MenuOpens();
}

XWaylandMenuFocus::~XWaylandMenuFocus() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    keys_.MenuCloses();
}

// True drops the event before Qt handles it; false lets it through.
bool XWaylandMenuFocus::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    // The high bit marks an event another client sent.
    return (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) ==
           XCB_FOCUS_OUT;
}

}  // namespace zumetra::qt
