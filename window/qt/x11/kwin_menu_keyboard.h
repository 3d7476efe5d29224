#pragma once

#include <xcb/xcb.h>

#include <QPoint>

namespace zumetra::qt {

// KWin gives its Wayland keyboard only to the window it has activated, and it activates no
// window it does not manage, such as an open menu: keys went to the Wayland window that had
// them. While this lives, a managed window of KWin's menu type, undecorated, off the taskbar
// and shaped to nothing, is shown at the menu's place and KWin is asked to activate it: XWayland
// then has the keyboard, and the menu's grab of the X keyboard takes every key. When it goes,
// KWin activates the window that was active before.
class KWinMenuKeyboard {
  public:
    explicit KWinMenuKeyboard(QPoint place);
    ~KWinMenuKeyboard();
    KWinMenuKeyboard(const KWinMenuKeyboard&) = delete;
    KWinMenuKeyboard& operator=(const KWinMenuKeyboard&) = delete;

  private:
    xcb_window_t window_;
};

}  // namespace zumetra::qt
