#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zumetra::qt {

// What the session tells of the desktop beneath the program, read once at start. A window
// system that is not X11 (a native Wayland one) adds what it learns here.
struct DesktopReport {
    // The X server is a Wayland compositor's XWayland.
    bool xwayland = false;
    // The name the X window manager gives itself; empty where none says.
    std::string windowManager;
};

// The workarounds for particular desktops, each made only where it is on. Decided once, by
// QuirksFor, and perhaps changed by the user (WithOverride).
struct Quirks {
    // XWayland: a press on the ruler grabs the X keyboard for it, and an open menu ignores the
    // focus-outs of the compositor's X window manager.
    bool keyboardGrab = false;
    // KWin's XWayland: KWin activates no unmanaged window, so a hidden managed one is
    // activated for the keyboard (by keyboardGrab), and the program focuses no unmanaged
    // window itself.
    bool kwinKeyboard = false;
    // GNOME Shell's XWayland: after each picture the input shape is changed where nothing is
    // drawn and the window drawn again, so that its gaps keep passing clicks.
    bool inputRegionRedraw = false;
    // A wlroots compositor's XWayland: the ruler maps as a utility window, so that it does not
    // take the keyboard from the window the user is in.
    bool mapAsUtility = false;

    bool operator==(const Quirks&) const = default;
};

Quirks QuirksFor(const DesktopReport& report);

// The variable that overrides the choice, and its syntax: a comma-separated list of the names
// below (blanks around them are ignored).
//   ZUMETRA_QUIRKS=keyboard-grab,map-as-utility   exactly these workarounds
//   ZUMETRA_QUIRKS=none                           none at all
//   ZUMETRA_QUIRKS=+input-region-redraw,-map-as-utility
//                                                 those detected, with one added, one removed
// A list with any name without a sign (or "none") starts from no workaround, one of signed
// names only from those detected. Unset or empty, the detected choice stands. A name that
// names no workaround is ignored, and reported.
inline constexpr const char* kQuirksVariable = "ZUMETRA_QUIRKS";

struct QuirksChoice {
    Quirks quirks;
    // The names in the list that name no workaround; they are ignored.
    std::vector<std::string> unknown;
};
QuirksChoice WithOverride(const Quirks& detected, std::string_view list);

// The names of the workarounds that are on, comma-separated, as the override takes them;
// "none" for none.
std::string NamesOf(const Quirks& quirks);

}  // namespace zumetra::qt
