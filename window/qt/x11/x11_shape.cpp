#include "x11_shape.h"

#include <xcb/shape.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegion>
#include <vector>

#include "x11_xcb.h"

namespace zumetra::qt {

bool OnX11() {
    return X11Connection() != nullptr;
}

namespace {

void SetShapeOf(xcb_shape_kind_t kind, WId window, const QRegion& region) {
    xcb_connection_t* connection = X11Connection();
    auto id = static_cast<xcb_window_t>(window);
    if (region.isEmpty()) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, kind, id, 0, 0, XCB_NONE);
    } else {
        std::vector<xcb_rectangle_t> rectangles;
        rectangles.reserve(static_cast<std::size_t>(region.rectCount()));
        for (const QRect& r : region) {
            rectangles.push_back(
                {static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                 static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
        }
        // A region's rectangles come in bands, top to bottom and left to right in each: the
        // server takes them as they are instead of sorting them.
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_YX_BANDED, id, 0,
                             0, static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    }
    xcb_flush(connection);
}

}  // namespace

void SetX11Shape(WId window, const QRegion& region) {
    SetShapeOf(XCB_SHAPE_SK_BOUNDING, window, region);
}

void SetX11InputShape(WId window, const QRegion& region) {
    SetShapeOf(XCB_SHAPE_SK_INPUT, window, region);
}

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
    sent_.push_back(place);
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

bool X11Mover::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    const auto& event = *static_cast<const xcb_generic_event_t*>(message);
    if (sent_.empty() || eventType != "xcb_generic_event_t" ||
        (event.response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) {
        return false;
    }
    const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
    auto self = static_cast<xcb_window_t>(window_.internalWinId());
    if (configure.event != self || configure.window != self) {
        return false;
    }
    // Anything but the news of the oldest straight move is Qt's to hear, and ends the
    // keeping: the window was configured by someone else as well.
    bool ours = QPoint(configure.x, configure.y) == sent_.front() &&
                QSize(configure.width, configure.height) == window_.size();
    if (ours) {
        sent_.pop_front();
    } else {
        sent_.clear();
    }
    return ours;
}

}  // namespace zumetra::qt
