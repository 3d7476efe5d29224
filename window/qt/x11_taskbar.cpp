/*
 * Adds the skip-taskbar and skip-pager states to a window by one of two routes. A window not yet
 * visible gets them written into its own state property, for the window manager to read when the
 * window is mapped. Once it is visible that property is the window manager's to change, so the
 * change is requested by a message to the root window. Both routes only queue their requests,
 * which the flush at the end sends.
 */
#include "x11_taskbar.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace zumetra::qt {
namespace {

constexpr std::uint32_t kNetWmStateAdd = 1;
constexpr std::uint32_t kSourceApplication = 1;

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// The atoms of the names, asked for all at once: one round trip.
template <std::size_t N>
std::array<xcb_atom_t, N> Atoms(xcb_connection_t* connection,
                                const std::array<const char*, N>& names) {
    // Every request is sent before the first reply is awaited; waiting inside the first loop would
    // cost three round trips for three names.
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    for (std::size_t i = 0; i < N; ++i) {
        cookies[i] = xcb_intern_atom(connection, 0,
                                     static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    }
    std::array<xcb_atom_t, N> atoms;
    for (std::size_t i = 0; i < N; ++i) {
        // Replies are read in the order of the names, so each atom keeps its name's place; a
        // failed one becomes XCB_ATOM_NONE.
        Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr),
                                             &std::free);
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

// Adds the states to those the window already carries.
void AddToProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                   const std::array<xcb_atom_t, 2>& states) {
    Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024),
            nullptr),
        &std::free);
    std::vector<xcb_atom_t> atoms;
    // A property the window lacks comes back with no type and format 0, so the list then starts
    // empty.
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        auto* held = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms.assign(held, held + reply->value_len);
    }
    for (xcb_atom_t state : states) {
        // A state already there is not repeated: a window holding skip-taskbar and one other state
        // ends with three atoms, not four.
        if (std::find(atoms.begin(), atoms.end(), state) == atoms.end()) {
            atoms.push_back(state);
        }
    }
    // The list already contains the old atoms, so it replaces the property; appending it would
    // double them.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

void AskWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                      const std::array<xcb_atom_t, 2>& states) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = property;
    event.data.data32[0] = kNetWmStateAdd;
    event.data.data32[1] = states[0];
    event.data.data32[2] = states[1];
    event.data.data32[3] = kSourceApplication;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The event goes to the root, with the masks a window manager listens on there, while its
    // window field names the window meant.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

}  // namespace

void KeepOffTaskbar(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    // winId() creates the native window if needed, so even a window never shown has an id to write
    // to.
    auto id = static_cast<xcb_window_t>(window.winId());
    auto [property, skipTaskbar, skipPager] = Atoms<3>(
        connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    std::array<xcb_atom_t, 2> states{skipTaskbar, skipPager};
    if (window.isVisible()) {
        AskWindowManager(connection, id, property, states);
    } else {
        AddToProperty(connection, id, property, states);
    }
    xcb_flush(connection);
}

}  // namespace zumetra::qt
