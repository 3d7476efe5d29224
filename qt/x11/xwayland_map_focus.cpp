#include "qt/x11/xwayland_map_focus.h"

#include <QEvent>
#include <QWidget>
#include <array>

#include "qt/x11/x11_xcb.h"

namespace zumetra::qt {
namespace {

// Far longer than a compositor takes to show a window XWayland has mapped, far shorter than a
// hand takes to reach it.
constexpr int kShownWithinMs = 500;

}  // namespace

XWaylandMapFocus::XWaylandMapFocus(QWidget& window) : window_(window) {
    const auto [type, utility] =
        Atoms<2>(X11Connection(), {"_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_UTILITY"});
    type_ = type;
    utility_ = utility;
    window_.installEventFilter(this);
    shown_.setSingleShot(true);
    shown_.setInterval(kShownWithinMs);
    connect(&shown_, &QTimer::timeout, this, [this] { TakeBackType(); });
}

// The show event comes before the window is mapped, on the same connection.
bool XWaylandMapFocus::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show) {
        ShowAsUtility();
    } else if (event->type() == QEvent::Enter) {
        TakeBackType();
    }
    return false;
}

void XWaylandMapFocus::ShowAsUtility() {
    auto window = static_cast<xcb_window_t>(window_.internalWinId());
    if (window == XCB_WINDOW_NONE || type_ == XCB_ATOM_NONE || utility_ == XCB_ATOM_NONE ||
        !own_.empty()) {
        return;
    }
    xcb_connection_t* connection = X11Connection();
    own_ = AtomsOf(connection, window, type_);
    if (!own_.empty()) {
        SetAtomsOf(connection, window, type_, std::array{utility_});
        xcb_flush(connection);
        shown_.start();
    }
}

void XWaylandMapFocus::TakeBackType() {
    shown_.stop();
    if (own_.empty() || window_.internalWinId() == 0) {
        return;
    }
    xcb_connection_t* connection = X11Connection();
    SetAtomsOf(connection, static_cast<xcb_window_t>(window_.internalWinId()), type_, own_);
    xcb_flush(connection);
    own_.clear();
}

}  // namespace zumetra::qt
