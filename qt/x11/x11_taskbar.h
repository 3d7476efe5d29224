#pragma once

class QWidget;

namespace zumetra::qt {

// Keeps a top-level window off taskbars and pagers on X11, where Qt has no flag for it and
// a change of the window's flags leaves the window manager's states to the window manager.
// Before the window is mapped the states go into its own _NET_WM_STATE, which the window
// manager reads when it takes the window over; once mapped, the window manager is asked,
// as it owns that property then. Does nothing off X11.
void KeepOffTaskbar(QWidget& window);

}  // namespace zumetra::qt
