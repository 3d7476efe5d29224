#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace zumetra::qt {

// A reply xcb allocated, freed with it.
template <class Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
XcbReply<Reply> Owned(Reply* reply) {
    return XcbReply<Reply>(reply, &std::free);
}

// The application's connection to the X server; null off X11.
xcb_connection_t* X11Connection();
// Whether the windows are X11 windows.
bool OnX11();

// A request about the window to the window manager, as a client message to the root.
void AskWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                      const std::array<std::uint32_t, 5>& data);

// A window's property that holds a list of atoms; empty where it holds none.
std::vector<xcb_atom_t> AtomsOf(xcb_connection_t* connection, xcb_window_t window,
                                xcb_atom_t property);
void SetAtomsOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                std::span<const xcb_atom_t> atoms);

// The atoms of the names, asked for all at once: one round trip.
template <std::size_t N>
std::array<xcb_atom_t, N> Atoms(xcb_connection_t* connection,
                                const std::array<const char*, N>& names) {
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    for (std::size_t i = 0; i < N; ++i) {
        cookies[i] = xcb_intern_atom(connection, 0,
                                     static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    }
    std::array<xcb_atom_t, N> atoms;
    for (std::size_t i = 0; i < N; ++i) {
        auto reply = Owned(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

}  // namespace zumetra::qt
