#include "qt/x11/x11_desktop.h"

#include <string>

#include "qt/x11/x11_display.h"
#include "qt/x11/x11_xcb.h"

namespace zumetra::qt {

// XWayland ties each window it shows to its Wayland surface by the atom WL_SURFACE_ID, or by
// WL_SURFACE_SERIAL where the compositor offers xwayland_shell_v1 (KWin 6). Yet KWin and mutter
// make the first on a plain X server too, and a Wayland session may show the program on an X
// server of its own (nested, or across ssh): the session must be a Wayland one, and an atom
// there.
DesktopReport ReportX11Desktop(xcb_connection_t* connection) {
    static const char id[] = "WL_SURFACE_ID";
    static const char serial[] = "WL_SURFACE_SERIAL";
    const xcb_intern_atom_cookie_t idAsked = xcb_intern_atom(connection, 1, sizeof id - 1, id);
    const xcb_intern_atom_cookie_t serialAsked =
        xcb_intern_atom(connection, 1, sizeof serial - 1, serial);
    const auto [check, name, utf8] =
        Atoms<3>(connection, {"_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING"});
    DesktopReport report;
    auto idAtom = Owned(xcb_intern_atom_reply(connection, idAsked, nullptr));
    auto serialAtom = Owned(xcb_intern_atom_reply(connection, serialAsked, nullptr));
    const auto made = [](const auto& atom) { return atom && atom->atom != XCB_ATOM_NONE; };
    report.xwayland = OnWayland() && (made(idAtom) || made(serialAtom));

    // The window manager names itself on the window the root's check property points to.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto held = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!held || xcb_get_property_value_length(held.get()) != sizeof(xcb_window_t)) {
        return report;
    }
    const xcb_window_t manager = *static_cast<xcb_window_t*>(xcb_get_property_value(held.get()));
    auto named = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, manager, name, utf8, 0, 64), nullptr));
    if (named) {
        report.windowManager.assign(
            static_cast<const char*>(xcb_get_property_value(named.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(named.get())));
    }
    return report;
}

}  // namespace zumetra::qt
