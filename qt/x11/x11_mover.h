#pragma once

#include <QAbstractNativeEventFilter>
#include <QWidget>
#include <functional>
#include <optional>

#include "qt/x11/x11_decisions.h"
#include "qt/x11/x11_pointer_grab.h"

namespace zumetra::qt {

// Moves an X11 window no window manager manages straight on the server while a drag lasts,
// and keeps the server's news of those moves from Qt: Qt would write the window's size hints
// at every move, a property every compositor and window manager then reads anew, and answer
// every ConfigureNotify with four round trips in search of a frame such a window never has.
// Qt learns of the place by its own move once the drag is over. The drag's pointer is read on
// a connection of the program's own where it can be taken (X11PointerGrab), its motion going
// to drag; else Qt reads it.
class X11Mover : public QAbstractNativeEventFilter {
  public:
    X11Mover(QWidget& window, X11PointerGrab::Motion drag, std::function<void(bool)> quiet);
    ~X11Mover() override;
    X11Mover(const X11Mover&) = delete;
    X11Mover& operator=(const X11Mover&) = delete;

    // To that place, straight while a button is held, else by Qt.
    void Move(QPoint place);
    // Tells Qt where the straight moves left the window.
    void Settle();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    void TellQt();

    QWidget& window_;
    X11PointerGrab grab_;
    // Where the pointer could not be taken Qt holds it until the release.
    bool refused_ = false;
    StraightMoves sent_;
    std::optional<QPoint> straight_;  // the last place sent straight, if Qt has yet to hear it
};

}  // namespace zumetra::qt
