#include "qt/x11/x11_stacking.h"

#include <QApplication>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "qt/x11/x11_decisions.h"
#include "qt/x11/x11_xcb.h"

namespace zumetra::qt {
namespace {

// Deeper than any window manager nests a client in its frame.
constexpr int kMostNesting = 8;

// The root's child that is the window or holds it; none when it is not on the screen's tree.
xcb_window_t TopLevelHolding(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window) {
    for (int depth = 0; depth < kMostNesting; ++depth) {
        auto tree =
            Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree || tree->parent == XCB_WINDOW_NONE) {
            return XCB_WINDOW_NONE;
        }
        if (tree->parent == root) {
            return window;
        }
        window = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

// Where a child of the root lies, its border included, in the root's pixels.
std::optional<QRect> Placement(xcb_connection_t* connection, xcb_get_geometry_cookie_t cookie) {
    auto geometry = Owned(xcb_get_geometry_reply(connection, cookie, nullptr));
    if (!geometry) {
        return std::nullopt;
    }
    int border = geometry->border_width;
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border,
                 geometry->height + 2 * border);
}

// What shows of a framed window: the client and the frame's edges it is told of
// (_NET_FRAME_EXTENTS), in the root's pixels. mutter 48's frames reach further, with unseen
// borders to resize by, which would leave a hole in the ruler around the window.
std::optional<QRect> SeenFrame(xcb_connection_t* connection, xcb_window_t root, xcb_window_t client,
                               xcb_atom_t extents) {
    auto geometry =
        Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, client), nullptr));
    auto corner = Owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, client, root, 0, 0), nullptr));
    auto edges = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, client, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!geometry || !corner || !edges || edges->format != 32 ||
        xcb_get_property_value_length(edges.get()) != 4 * sizeof(std::uint32_t)) {
        return std::nullopt;
    }
    const auto* edge = static_cast<const std::uint32_t*>(xcb_get_property_value(edges.get()));
    const int left = static_cast<int>(edge[0]), right = static_cast<int>(edge[1]);
    const int top = static_cast<int>(edge[2]), bottom = static_cast<int>(edge[3]);
    return QRect(corner->dst_x - left, corner->dst_y - top, geometry->width + left + right,
                 geometry->height + top + bottom);
}

}  // namespace

X11StaysAbove::X11StaysAbove(QWidget& window, std::function<void(const QRegion&)> uncover)
    : window_(window), uncover_(std::move(uncover)) {
    connection_ = X11Connection();
    if (connection_ == nullptr) {
        return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // The root's events as Qt asked for them, answered once the event loop runs: the start
    // does not wait for them, and the raise at the show stacks the window until then.
    asked_ = xcb_get_window_attributes(connection_, root_);
    xcb_flush(connection_);
    auto watch = [this] { Watch(); };
    QMetaObject::invokeMethod(&window_, watch, Qt::QueuedConnection);
}

X11StaysAbove::~X11StaysAbove() {
    if (watching_) {
        QApplication::instance()->removeNativeEventFilter(this);
    } else if (connection_ != nullptr) {
        xcb_discard_reply(connection_, asked_.sequence);
    }
}

// Told of every change among the top-level windows, besides what Qt asked for the root.
void X11StaysAbove::Watch() {
    auto attributes = Owned(xcb_get_window_attributes_reply(connection_, asked_, nullptr));
    qtAsked_ = attributes ? attributes->your_event_mask : 0;
    keepFromQt_ = (qtAsked_ & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY) == 0;
    std::uint32_t mask = qtAsked_ | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    QApplication::instance()->installNativeEventFilter(this);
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
    if (MayRestack(event, root_, static_cast<xcb_window_t>(window_.internalWinId()),
                   [this] { return OwnWindowShown(); })) {
        Schedule();
    }
    return keepFromQt_ && OfRootsChild(event, root_);
}

void X11StaysAbove::Quiet(bool quiet) {
    if (!watching_) {
        return;
    }
    std::uint32_t mask = quiet ? qtAsked_ : qtAsked_ | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    if (!quiet) {
        Schedule();
    }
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

void X11StaysAbove::Raise() {
    if (!BelowOwnWindows()) {
        window_.raise();
    }
}

bool X11StaysAbove::IsOwnWindow(const QWidget& widget) const {
    return &widget != &window_ && widget.internalWinId() != 0 && widget.isVisible();
}

bool X11StaysAbove::OwnWindowShown() const {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [this](const QWidget* widget) { return IsOwnWindow(*widget); });
}

std::vector<xcb_window_t> X11StaysAbove::OwnWindows() const {
    std::vector<xcb_window_t> own;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!IsOwnWindow(*widget)) {
            continue;
        }
        auto id = static_cast<xcb_window_t>(widget->internalWinId());
        if (xcb_window_t holding = TopLevelHolding(connection_, root_, id);
            holding != XCB_WINDOW_NONE) {
            own.push_back(holding);
        }
    }
    return own;
}

// Even where another window lies between our own windows: they are the ones the user works
// with while they show, and the ruler goes back above everything once they are gone.
bool X11StaysAbove::BelowOwnWindows() {
    auto self = static_cast<xcb_window_t>(window_.internalWinId());
    if (connection_ == nullptr || self == 0 || !window_.isVisible()) {
        return false;
    }
    std::vector<xcb_window_t> own = OwnWindows();
    Uncover(own);
    if (own.empty()) {
        return false;
    }
    auto tree =
        Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree) {
        return false;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const xcb_window_t* end = children + xcb_query_tree_children_length(tree.get());
    const xcb_window_t* lowest = std::find_first_of(children, end, own.begin(), own.end());
    if (lowest == end) {
        return false;
    }
    if (lowest == children || lowest[-1] != self) {
        const std::uint32_t values[] = {*lowest, XCB_STACK_MODE_BELOW};
        xcb_configure_window(connection_, self,
                             XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
        xcb_flush(connection_);
    }
    return true;
}

// Some compositors (KWin's, mutter's) paint every unmanaged window above the managed ones,
// whatever the stacking order: the window shows nothing where our other windows lie.
void X11StaysAbove::Uncover(const std::vector<xcb_window_t>& own) {
    QRegion covered;
    if (!own.empty()) {
        auto self = static_cast<xcb_window_t>(window_.internalWinId());
        std::optional<QRect> origin = Placement(connection_, xcb_get_geometry(connection_, self));
        const auto [extents] = Atoms<1>(connection_, {"_NET_FRAME_EXTENTS"});
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!IsOwnWindow(*widget)) {
                continue;
            }
            auto client = static_cast<xcb_window_t>(widget->internalWinId());
            xcb_window_t holding = TopLevelHolding(connection_, root_, client);
            if (holding == XCB_WINDOW_NONE) {
                continue;
            }
            std::optional<QRect> place =
                Placement(connection_, xcb_get_geometry(connection_, holding));
            if (std::optional<QRect> seen = SeenFrame(connection_, root_, client, extents)) {
                place = place ? *place & *seen : seen;
            }
            if (origin && place) {
                covered += place->translated(-origin->topLeft());
            }
        }
    }
    if (covered != covered_) {
        covered_ = covered;
        uncover_(covered_);
    }
}

// Directly above the highest managed window that lies over it, so that unmanaged windows
// over both stay over it.
void X11StaysAbove::Restack() {
    auto self = static_cast<xcb_window_t>(window_.internalWinId());
    if (self == 0 || !window_.isVisible() || BelowOwnWindows()) {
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
