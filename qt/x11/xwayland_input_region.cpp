#include "qt/x11/xwayland_input_region.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "qt/x11/x11_decisions.h"
#include "qt/x11/x11_shape.h"
#include "qt/x11/x11_xcb.h"

namespace zumetra::qt {
namespace {

// Long enough for a compositor under load to have read the news of the shape before the
// picture that follows it; the user sees nothing of either.
constexpr int kSettleMs = 300;
constexpr int kSecondRoundMs = 1000;

}  // namespace

XWaylandInputRegion::XWaylandInputRegion(QWidget& window, std::function<QRegion()> drawn)
    : window_(window), drawn_(std::move(drawn)) {
    for (QTimer* timer : {&changeShape_, &drawAgain_}) {
        timer->setSingleShot(true);
        timer->setInterval(kSettleMs);
    }
    connect(&changeShape_, &QTimer::timeout, this, [this] { ChangeInputShape(); });
    connect(&drawAgain_, &QTimer::timeout, this, [this] { DrawAgain(); });
    window_.installEventFilter(this);
    WatchNativeWindow();
    // What was drawn before now counts too.
    Drawn();
}

void XWaylandInputRegion::WatchNativeWindow() {
    if (watchedWindow_ == nullptr && window_.windowHandle() != nullptr) {
        watchedWindow_ = window_.windowHandle();
        watchedWindow_->installEventFilter(this);
    }
}

XWaylandInputRegion::~XWaylandInputRegion() {
    if (copyContext_ != 0) {
        xcb_free_gc(X11Connection(), copyContext_);
    }
}

// Qt draws a widget's window at an update request, and at an expose of its native window,
// which reaches that window only.
bool XWaylandInputRegion::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::WinIdChange:
            if (watched == &window_) {
                WatchNativeWindow();
            }
            break;
        case QEvent::UpdateRequest:
        case QEvent::Expose:
            Drawn();
            break;
        default:
            break;
    }
    return false;
}

// A picture drawn meanwhile would again come before the news of the shape: start over.
void XWaylandInputRegion::Drawn() {
    drawAgain_.stop();
    changeShape_.start();
}

// The compositor reads a shape again only where it changed: one undrawn pixel is left out of
// the input shape, or taken back in, by turns.
void XWaylandInputRegion::ChangeInputShape() {
    std::optional<QPoint> corner = UndrawnCorner(drawn_(), window_.size());
    if (window_.internalWinId() == 0 || !corner) {
        return;
    }
    pixelLeftOut_ = !pixelLeftOut_;
    SetX11InputShape(
        window_.internalWinId(),
        pixelLeftOut_ ? QRegion(window_.rect()) - QRegion(QRect(*corner, QSize(1, 1))) : QRegion());
    drawAgain_.start();
}

// The window's own pixels copied onto themselves: a new picture of it, the same to the eye.
void XWaylandInputRegion::DrawAgain() {
    auto window = static_cast<xcb_window_t>(window_.internalWinId());
    if (window == XCB_WINDOW_NONE) {
        return;
    }
    xcb_connection_t* connection = X11Connection();
    if (copyContext_ == 0) {
        copyContext_ = xcb_generate_id(connection);
        const std::uint32_t noExposures = 0;
        xcb_create_gc(connection, copyContext_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    }
    xcb_copy_area(connection, window, window, copyContext_, 0, 0, 0, 0,
                  static_cast<std::uint16_t>(window_.width()),
                  static_cast<std::uint16_t>(window_.height()));
    xcb_flush(connection);
    // GNOME Shell shows the window anew at the first change of its input shape, and the
    // picture after that did not always put the shape back (one start in five under load); a
    // second round a moment later does.
    if (std::exchange(secondRoundDue_, false)) {
        QTimer::singleShot(kSecondRoundMs, this, [this] { Drawn(); });
    }
}

}  // namespace zumetra::qt
