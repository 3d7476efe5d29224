/*
 * Sets the two skip states by one of two routes, chosen by whether the window is visible. Both
 * routes only queue requests on Qt's connection, so the single flush at the end sends whichever
 * was taken.
 */
#include "qt/x11/x11_taskbar.h"

#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "qt/x11/x11_xcb.h"

namespace zumetra::qt {
namespace {

constexpr std::uint32_t kNetWmStateAdd = 1;
constexpr std::uint32_t kSourceApplication = 1;

// Adds the states to those the window already carries.
void AddToProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                   const std::array<xcb_atom_t, 2>& states) {
    // Read first because SetAtomsOf replaces the whole list. A list of {A, skipTaskbar} becomes
    // {A, skipTaskbar, skipPager}: A survives and nothing is doubled.
    std::vector<xcb_atom_t> atoms = AtomsOf(connection, window, property);
    for (xcb_atom_t state : states) {
        if (std::find(atoms.begin(), atoms.end(), state) == atoms.end()) {
            atoms.push_back(state);
        }
    }
    SetAtomsOf(connection, window, property, atoms);
}

}  // namespace

void KeepOffTaskbar(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    // winId() creates the native window if there is none yet, so the property has something to be
    // set on.
    auto id = static_cast<xcb_window_t>(window.winId());
    auto [property, skipTaskbar, skipPager] = Atoms<3>(
        connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    std::array<xcb_atom_t, 2> states{skipTaskbar, skipPager};
    if (window.isVisible()) {
        AskWindowManager(connection, id, property,
                         {kNetWmStateAdd, states[0], states[1], kSourceApplication, 0});
    } else {
        AddToProperty(connection, id, property, states);
    }
    xcb_flush(connection);
}

}  // namespace zumetra::qt
