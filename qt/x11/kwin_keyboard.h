#pragma once

#include <xcb/xcb.h>

#include <QPoint>

namespace zumetra::qt {

// KWin gives its Wayland keyboard only to the window it has activated, and it activates no
// window it does not manage, such as the ruler or an open menu: keys went to the Wayland window
// that had them. While this lives, a managed window of KWin's menu type, undecorated, off the
// taskbar and shaped to nothing, is shown at the place and KWin is asked to activate it:
// XWayland then has the keyboard, and the program's grab of the X keyboard takes every key.
// When it goes, KWin activates the window that was active before.
class KWinKeyboard {
  public:
    explicit KWinKeyboard(QPoint place);
    ~KWinKeyboard();
    KWinKeyboard(const KWinKeyboard&) = delete;
    KWinKeyboard& operator=(const KWinKeyboard&) = delete;
    // Again, once another window has been activated since.
    void Activate();
    xcb_window_t Window() const { return window_; }

  private:
    xcb_window_t window_;
    xcb_atom_t active_;
};

}  // namespace zumetra::qt
