#pragma once

#include <xcb/xcb.h>

#include <QPoint>
#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zumetra::qt {

// The pointer of a drag, taken from Qt and read on a connection of the program's own. On Qt's
// connection every batch of events is handed from its reader thread to the main thread, and
// each motion then crosses Qt's whole input path: most of what a drag cost the program. Here
// a step is one read and one move on a connection that hears nothing else. While the pointer
// is held, Qt's connection is told nothing of the window's moves either. The first button
// pressed or released ends the hold and goes to Qt, as the event Qt would have had.
class X11PointerGrab {
  public:
    // Where the latest motion goes: the pointer's place on the root, with the buttons and
    // keys held; quiet(true) as the hold starts, quiet(false) before Qt hears of its end.
    using Motion = std::function<void(QPoint, Qt::MouseButtons, Qt::KeyboardModifiers)>;
    X11PointerGrab(Motion motion, std::function<void(bool)> quiet);
    ~X11PointerGrab();
    X11PointerGrab(const X11PointerGrab&) = delete;
    X11PointerGrab& operator=(const X11PointerGrab&) = delete;

    // Takes the pointer from Qt's press on the window. False where it could not be taken, Qt
    // holding the pointer again.
    bool Take(xcb_window_t window);
    bool Held() const { return window_ != XCB_WINDOW_NONE; }
    // Moves the held window.
    void Move(QPoint place);
    // Lets go of the pointer and gives Qt back what it asked of the window.
    void Release();

  private:
    bool Connected();
    void Read();
    void Give(const xcb_generic_event_t& event);

    Motion motion_;
    std::function<void(bool)> quiet_;
    xcb_connection_t* own_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    // What Qt asked of the window, core and XInput 2, given back at the end.
    std::uint32_t qtMask_ = 0;
    std::vector<std::uint32_t> qtInput_;
    std::uint16_t qtDevices_ = 0;
};

// Lets go of a drag's pointer held as above, if any, Qt hearing nothing of the drag's end:
// for a menu opened by a key during the drag, which takes the pointer from then on.
void LetPointerGo();

}  // namespace zumetra::qt
