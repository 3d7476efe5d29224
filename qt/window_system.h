#pragma once

#include <QRegion>
#include <QSize>
#include <QWidget>
#include <memory>

#include "toolkit/platform.h"

namespace zumetra::qt {

// The native side of one top-level window: what Qt has no word for. Made with the window.
class NativeWindow {
  public:
    virtual ~NativeWindow() = default;
    // The window shows and takes presses only inside the region; an empty one takes the
    // outline away. Again whenever the native window is made anew.
    virtual void SetShape(const QRegion& region) = 0;
    // Before a window no window manager manages is mapped: no compositor draws a shadow
    // around it.
    virtual void DropShadow() = 0;
    // A window no window manager manages stays above every window one does manage and is
    // raised now, though below the program's own other windows while any shows.
    virtual void StayAboveManaged() = 0;
    // A managed window stays off taskbars and pagers, before it is mapped and after.
    virtual void KeepOffTaskbar() = 0;
    // Moves the window; while a drag lasts a window system may move it behind Qt's back.
    virtual void Move(QPoint place) = 0;
    // The drag is over: Qt learns where the window is.
    virtual void Settle() = 0;
};

// Where a window system that reads a drag's pointer itself hands on its latest motion: the
// pointer's place on the screen, with the buttons and keys held, as a motion event gives them.
class DragInput {
  public:
    virtual void DragMotion(QPoint global, Qt::MouseButtons buttons,
                            Qt::KeyboardModifiers modifiers) = 0;

  protected:
    ~DragInput() = default;
};

// Whatever a window system needs held while a menu is open, for the menu to stay open.
class MenuHold {
  public:
    virtual ~MenuHold() = default;
};

// The window system beneath Qt: what it lets the forms do, and the native side of each
// window. One realisation per window system, in a folder of its own (x11/), picked in one
// place (window_system.cpp).
class WindowSystem {
  public:
    virtual ~WindowSystem() = default;
    virtual tk::Capabilities Supports() const = 0;
    virtual std::unique_ptr<NativeWindow> NativeOf(QWidget& window, bool unmanaged,
                                                   DragInput& drag) = 0;
    // The whole screen as the window system reports it, which may reach a few pixels beyond
    // the monitors Qt lists; empty where it tells nothing more.
    virtual QSize ScreenSize() const = 0;
    // Held for as long as a menu is open; none where nothing is needed.
    virtual std::unique_ptr<MenuHold> HoldMenuOpen() = 0;
    // Whether the program may put the keyboard focus on a window no window manager manages.
    virtual bool FocusesUnmanaged() const = 0;
};

// Before the QApplication is made, once Qt's environment is set for X11: where the ruler runs
// native on Wayland instead, Qt is set for that.
void PreferNativeWayland();

// The window system the program runs on, with the workarounds its desktop calls for, each
// decided once here from what the session reports (desktop_quirks.h), as ZUMETRA_QUIRKS may
// change them; once the QApplication exists. QT_LOGGING_RULES="zumetra.desktop.debug=true"
// prints the choice on standard error. Qt alone where the windows are not X11 ones (the
// offscreen platform of the tests).
std::unique_ptr<WindowSystem> LoadWindowSystem();

// The native side Qt alone gives a window.
std::unique_ptr<NativeWindow> QtNativeWindow(QWidget& window);

}  // namespace zumetra::qt
