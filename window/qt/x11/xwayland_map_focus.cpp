/*
 * Marks a window as a utility window while it is being shown, then puts its own type list back
 * once the pointer enters it. The event filter drives both halves. Between them own_ holds the
 * saved types, and its being non-empty means a swap is pending.
 */
#include "xwayland_map_focus.h"

#include <QEvent>
#include <QWidget>

#include "x11_xcb.h"

namespace zumetra::qt {
namespace {

void SetTypes(xcb_window_t window, xcb_atom_t property, const std::vector<xcb_atom_t>& types) {
    xcb_connection_t* connection = X11Connection();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(types.size()), types.data());
    xcb_flush(connection);
}

}  // namespace

XWaylandMapFocus::XWaylandMapFocus(QWidget& window) : window_(window) {
    const auto [type, utility] =
        Atoms<2>(X11Connection(), {"_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_UTILITY"});
    type_ = type;
    utility_ = utility;
    window_.installEventFilter(this);
}

// The show event comes before the window is mapped, on the same connection.
bool XWaylandMapFocus::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show) {
        ShowAsUtility();
    } else if (event->type() == QEvent::Enter) {
        TakeBackType();
    }
    // Only watches: the window still gets the event.
    return false;
}

void XWaylandMapFocus::ShowAsUtility() {
    auto window = static_cast<xcb_window_t>(window_.internalWinId());
    // With own_ filled, the property already reads utility; saving again on a second show would
    // lose the window's real types.
    if (window == XCB_WINDOW_NONE || type_ == XCB_ATOM_NONE || utility_ == XCB_ATOM_NONE ||
        !own_.empty()) {
        return;
    }
    xcb_connection_t* connection = X11Connection();
    auto held = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, type_, XCB_ATOM_ATOM, 0, 32), nullptr));
    // Without a type list to put back later, the window is left as it is.
    if (!held || held->format != 32 || xcb_get_property_value_length(held.get()) == 0) {
        return;
    }
    const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(held.get()));
    // The length is in bytes: 8 bytes make two 4-byte atoms.
    own_.assign(types, types + xcb_get_property_value_length(held.get()) / sizeof(xcb_atom_t));
    SetTypes(window, type_, {utility_});
}

void XWaylandMapFocus::TakeBackType() {
    if (own_.empty() || window_.internalWinId() == 0) {
        return;
    }
    SetTypes(static_cast<xcb_window_t>(window_.internalWinId()), type_, own_);
    own_.clear();
}

}  // namespace zumetra::qt
