#pragma once

#include <xcb/xcb.h>

#include <QObject>
#include <QTimer>
#include <vector>

class QWidget;

namespace zumetra::qt {

// Keeps a wlroots compositor from taking the keyboard from the window the user is in when the
// ruler shows. As it shows an unmanaged XWayland window of any type but a few (a utility
// window, a menu), such a compositor gives it the keyboard, while it still takes the window it
// took it from for focused: a click on that one then leaves the keys with the ruler, where
// they reach nothing. So the window shows as a utility window and takes back the type it had
// when the pointer first comes over it, which the compositor reports only once it has shown
// the window, or a moment after it shows, whichever comes first: a press, at which the
// compositor gives the keyboard to an ordinary window, finds the type taken back even when the
// pointer lands on the window and presses at once, before the compositor has heard of the
// change (sway 1.10 then left the keys with no window, and an open menu took none). Made only
// under a wlroots compositor's XWayland.
class XWaylandMapFocus : public QObject {
  public:
    explicit XWaylandMapFocus(QWidget& window);
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowAsUtility();
    void TakeBackType();

    QWidget& window_;
    xcb_atom_t type_ = XCB_ATOM_NONE;
    xcb_atom_t utility_ = XCB_ATOM_NONE;
    // The types the window had, while it shows as a utility window; empty otherwise.
    std::vector<xcb_atom_t> own_;
    QTimer shown_;
};

}  // namespace zumetra::qt
