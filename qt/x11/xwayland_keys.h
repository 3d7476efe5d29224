#pragma once

#include <xcb/xcb.h>

#include <QObject>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "qt/x11/kwin_keyboard.h"

namespace zumetra::qt {

// The keyboard for the window last pressed, through XWayland. A press on an unmanaged window
// gives it the compositor's keyboard, but a wlroots compositor's X window manager takes back
// the X focus, which it hands only to the windows it activates, and XWayland would drop the
// keys or give them to another X window. So the press grabs the X keyboard, which brings the
// window only the keys XWayland gets: a Wayland window the user turns to gets its own anyway.
// The grab ends when the user turns elsewhere on X (the X focus moves to another window, a
// press lands on another X window or on the root through a see-through pixel) and when the
// window hides. An open menu holds its own grab; the window's comes back when it closes, if
// the user has not turned elsewhere meanwhile. Made only on XWayland, owned by the window
// system, which goes before the application does. Under KWin the grab comes with a window KWin
// activates, for XWayland to have the keyboard at all (an open menu's keys too).
class XWaylandKeys : public QObject {
  public:
    explicit XWaylandKeys(bool underKWin);
    ~XWaylandKeys() override;
    XWaylandKeys(const XWaylandKeys&) = delete;
    XWaylandKeys& operator=(const XWaylandKeys&) = delete;

    // A press on the window grabs the keyboard for it, its hiding lets go.
    void Follow(QWidget& window);
    void MenuOpens();
    void MenuCloses();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Take(QWidget& window);
    void Release();
    bool Grab();
    // A connection of its own, so that what it asks to hear of the root and of other
    // clients' windows never changes what Qt hears.
    bool Watch();
    void WatchFocusOf(xcb_window_t window);
    void Drain();
    void Heard(const xcb_generic_event_t& event);
    // The X focus is neither where it was at the press nor on the window.
    bool FocusMoved();
    // The pointer is over neither the window nor one of the program's menus.
    bool PointerElsewhere();

    bool underKWin_;
    std::optional<KWinKeyboard> kwinKeyboard_;
    QWidget* held_ = nullptr;
    bool menuOpen_ = false;
    xcb_connection_t* watch_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    std::uint8_t xinput_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    xcb_window_t focusAtPress_ = XCB_NONE;
};

}  // namespace zumetra::qt
