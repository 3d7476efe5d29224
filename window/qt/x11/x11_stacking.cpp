#include "x11_stacking.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "x11_xcb.h"

namespace zumetra::qt {
namespace {

// The events by which a window can come to lie over another: one is raised or lowered,
// mapped, or circulated.
bool MayRestack(const xcb_generic_event_t& event, xcb_window_t root, xcb_window_t self) {
    switch (event.response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            return configure.event == root && configure.window != self;
        }
        case XCB_MAP_NOTIFY:
            return reinterpret_cast<const xcb_map_notify_event_t&>(event).event == root;
        case XCB_CIRCULATE_NOTIFY:
            return reinterpret_cast<const xcb_circulate_notify_event_t&>(event).event == root;
        default:
            return false;
    }
}

// The events the root's SubstructureNotify brings: news of a window on the root, told on the
// root. Each of them names the window told, then the window concerned, as a MapNotify does.
bool OfRootsChild(const xcb_generic_event_t& event, xcb_window_t root) {
    switch (event.response_type & 0x7f) {
        case XCB_CREATE_NOTIFY:
        case XCB_DESTROY_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        case XCB_MAP_NOTIFY:
        case XCB_REPARENT_NOTIFY:
        case XCB_CONFIGURE_NOTIFY:
        case XCB_GRAVITY_NOTIFY:
        case XCB_CIRCULATE_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_map_notify_event_t&>(event);
            return notify.event == root && notify.window != root;
        }
        default:
            return false;
    }
}

}  // namespace

X11StaysAbove::X11StaysAbove(QWidget& window) : window_(window) {
    connection_ = X11Connection();
    if (connection_ == nullptr) {
        return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // The root's events as Qt asked for them, answered once the event loop runs: the start
    // does not wait for them, and the raise at the show stacks the window until then.
    asked_ = xcb_get_window_attributes(connection_, root_);
    xcb_flush(connection_);
    QMetaObject::invokeMethod(
        &window_, [this] { Watch(); }, Qt::QueuedConnection);
}

X11StaysAbove::~X11StaysAbove() {
    if (watching_) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    } else if (connection_ != nullptr) {
        xcb_discard_reply(connection_, asked_.sequence);
    }
}

// Told of every change among the top-level windows, besides what Qt asked for the root.
void X11StaysAbove::Watch() {
    auto attributes = Owned(xcb_get_window_attributes_reply(connection_, asked_, nullptr));
    std::uint32_t qtAsked = attributes ? attributes->your_event_mask : 0;
    keepFromQt_ = (qtAsked & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY) == 0;
    std::uint32_t mask = qtAsked | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    QCoreApplication::instance()->installNativeEventFilter(this);
    watching_ = true;
}

// The root's news that Qt never asked for is kept from it: Qt takes any ConfigureNotify on the
// root for a change of the screens and reads them all anew, which at every step of a drag
// would cost more than the move itself. The root's own changes still reach it.
bool X11StaysAbove::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto& event = *static_cast<const xcb_generic_event_t*>(message);
    if (MayRestack(event, root_, static_cast<xcb_window_t>(window_.internalWinId()))) {
        Schedule();
    }
    return keepFromQt_ && OfRootsChild(event, root_);
}

void X11StaysAbove::Schedule() {
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    QMetaObject::invokeMethod(
        &window_,
        [this] {
            scheduled_ = false;
            Restack();
        },
        Qt::QueuedConnection);
}

// Directly above the highest managed window that lies over it, so that unmanaged windows
// over both stay over it.
void X11StaysAbove::Restack() {
    auto self = static_cast<xcb_window_t>(window_.internalWinId());
    if (self == 0 || !window_.isVisible()) {
        return;
    }
    auto tree =
        Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree) {
        return;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const xcb_window_t* end = children + xcb_query_tree_children_length(tree.get());
    const xcb_window_t* above = std::find(children, end, self);
    if (above == end) {
        return;
    }
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    for (const xcb_window_t* child = above + 1; child != end; ++child) {
        cookies.push_back(xcb_get_window_attributes(connection_, *child));
    }
    xcb_window_t highest = XCB_WINDOW_NONE;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        auto attributes = Owned(xcb_get_window_attributes_reply(connection_, cookies[i], nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            !attributes->override_redirect) {
            highest = above[1 + i];
        }
    }
    if (highest == XCB_WINDOW_NONE) {
        return;
    }
    const std::uint32_t values[] = {highest, XCB_STACK_MODE_ABOVE};
    xcb_configure_window(connection_, self,
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    xcb_flush(connection_);
}

}  // namespace zumetra::qt
