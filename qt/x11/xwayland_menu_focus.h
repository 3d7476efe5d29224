#pragma once

#include <QAbstractNativeEventFilter>

#include "qt/window_system.h"
#include "qt/x11/xwayland_keys.h"

namespace zumetra::qt {

// While it lives, an open menu ignores the focus-outs of a wlroots compositor's X window
// manager, which takes back every X focus it did not hand out itself (to the X window the
// compositor activated, to none while a Wayland window has the keyboard): Qt would close the
// menu at the first. The menu's grab of the keyboard still brings it every key XWayland gets,
// and the window pressed last gets it back when the menu closes. Made only on XWayland.
class XWaylandMenuFocus : public MenuHold, public QAbstractNativeEventFilter {
  public:
    explicit XWaylandMenuFocus(XWaylandKeys& keys);
    ~XWaylandMenuFocus() override;
    XWaylandMenuFocus(const XWaylandMenuFocus&) = delete;
    XWaylandMenuFocus& operator=(const XWaylandMenuFocus&) = delete;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    XWaylandKeys& keys_;
};

}  // namespace zumetra::qt
