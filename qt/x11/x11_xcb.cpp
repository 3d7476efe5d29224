/*
 * Small wrappers over xcb that the other X11 code builds on. Requests without a reply are only
 * queued here, so callers flush after them; AtomsOf waits for the server's answer.
 */
#include "qt/x11/x11_xcb.h"

#include <QGuiApplication>
#include <algorithm>

namespace zumetra::qt {

xcb_connection_t* X11Connection() {
    // Null when Qt runs on another platform. The application object must already exist.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

bool OnX11() {
    return X11Connection() != nullptr;
}

void AskWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                      const std::array<std::uint32_t, 5>& data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Sent with the masks a window manager selects on the root, which is how it hears of requests
    // about windows it manages.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

std::vector<xcb_atom_t> AtomsOf(xcb_connection_t* connection, xcb_window_t window,
                                xcb_atom_t property) {
    auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    // A property that is not set comes back with format 0 and no type, so it ends here as an empty
    // list too.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM) {
        return {};
    }
    const auto* held = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // value_len counts 32-bit items, not bytes: three atoms give 3. They are copied out before the
    // reply is freed.
    return {held, held + reply->value_len};
}

void SetAtomsOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                std::span<const xcb_atom_t> atoms) {
    // An empty list leaves the property in place with no items; it does not delete it.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

}  // namespace zumetra::qt
