/*
 * Keeps a window out of the taskbar and the pager by adding two states to its _NET_WM_STATE. For a
 * visible window the manager is asked by a message to make the change; for a hidden one the
 * property is written directly, to be found when the window is mapped.
 */
#include "x11_taskbar.h"

#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "x11_xcb.h"

namespace zumetra::qt {
namespace {

constexpr std::uint32_t kNetWmStateAdd = 1;
constexpr std::uint32_t kSourceApplication = 1;

// Adds the states to those the window already carries.
void AddToProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                   const std::array<xcb_atom_t, 2>& states) {
    // Waits for the server's answer; the length counts 32-bit units, so at most 1024 atoms are
    // read.
    auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    std::vector<xcb_atom_t> atoms;
    // A property not yet set comes back with type None and format 0, and the list then starts
    // empty.
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        auto* held = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms.assign(held, held + reply->value_len);
    }
    for (xcb_atom_t state : states) {
        if (std::find(atoms.begin(), atoms.end(), state) == atoms.end()) {
            atoms.push_back(state);
        }
    }
    // Replacing writes the whole list, which is why the held atoms were read first: one other
    // state held gives three atoms, and a skip state already there is not doubled.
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
    // Sent to the root with the substructure masks, the message reaches the window manager, which
    // listens there, though it names our window.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

}  // namespace

void KeepOffTaskbar(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    // winId makes the native window if there is none yet, so a widget never shown can carry the
    // property too.
    auto id = static_cast<xcb_window_t>(window.winId());
    auto [property, skipTaskbar, skipPager] = Atoms<3>(
        connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    std::array<xcb_atom_t, 2> states{skipTaskbar, skipPager};
    if (window.isVisible()) {
        AskWindowManager(connection, id, property, states);
    } else {
        AddToProperty(connection, id, property, states);
    }
    // xcb buffers its requests; without the flush this one could wait for some later traffic.
    xcb_flush(connection);
}

}  // namespace zumetra::qt
