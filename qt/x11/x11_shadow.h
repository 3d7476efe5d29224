#pragma once

#include <xcb/xcb.h>

class QWidget;

namespace zumetra::qt {

// Asks picom, which shadows even the windows no window manager manages, to draw no shadow
// around a window: around a screen-sized window a shadow dims the whole desktop. The property's
// name is looked up when this is made, and its answer taken at the first Apply, so that the
// start does not wait for the round trip. Does nothing off X11.
class X11NoShadow {
  public:
    X11NoShadow();
    ~X11NoShadow();
    X11NoShadow(const X11NoShadow&) = delete;
    X11NoShadow& operator=(const X11NoShadow&) = delete;
    // Before the window is mapped.
    void Apply(QWidget& window);

  private:
    xcb_connection_t* connection_ = nullptr;
    xcb_intern_atom_cookie_t asked_{};
    xcb_atom_t noShadow_ = XCB_ATOM_NONE;
};

}  // namespace zumetra::qt
