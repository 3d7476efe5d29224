#include "qt/x11/x11_mover.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "qt/x11/x11_xcb.h"

namespace zumetra::qt {

// However the hold of the pointer ends, Qt then learns where the window is.
X11Mover::X11Mover(QWidget& window, X11PointerGrab::Motion drag, std::function<void(bool)> quiet)
    : window_(window), grab_(std::move(drag), [this, quiet = std::move(quiet)](bool hold) {
          quiet(hold);
          if (!hold) {
              TellQt();
          }
      }) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Mover::~X11Mover() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11Mover::Move(QPoint place) {
    auto id = static_cast<xcb_window_t>(window_.internalWinId());
    if (!grab_.Held() && (QGuiApplication::mouseButtons() == Qt::NoButton || id == 0)) {
        straight_.reset();
        window_.move(place);
        return;
    }
    if (!grab_.Held() && !refused_) {
        refused_ = !grab_.Take(id);
    }
    straight_ = place;
    if (grab_.Held()) {
        grab_.Move(place);
        return;
    }
    xcb_connection_t* connection = X11Connection();
    const std::uint32_t values[] = {static_cast<std::uint32_t>(place.x()),
                                    static_cast<std::uint32_t>(place.y())};
    xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection);
    sent_.Sent(place);
}

// Qt's own move, though the window is there already: Qt keeps its place from then on.
void X11Mover::Settle() {
    // Qt heard the release itself: it came before the pointer was taken.
    grab_.Release();
    if (refused_) {
        refused_ = false;
        xcb_ungrab_pointer(X11Connection(), XCB_CURRENT_TIME);
        xcb_flush(X11Connection());
    }
    TellQt();
}

void X11Mover::TellQt() {
    if (straight_) {
        window_.move(*straight_);
        straight_.reset();
    }
}

// Anything but the news of the oldest straight move is Qt's to hear.
bool X11Mover::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    return sent_.Awaited() && eventType == "xcb_generic_event_t" &&
           sent_.IsNewsOfOwn(*static_cast<const xcb_generic_event_t*>(message),
                             static_cast<xcb_window_t>(window_.internalWinId()), window_.size());
}

}  // namespace zumetra::qt
