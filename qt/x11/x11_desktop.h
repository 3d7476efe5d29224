#pragma once

#include <xcb/xcb.h>

#include "qt/desktop_quirks.h"

namespace zumetra::qt {

// What the X server and its window manager tell of the desktop, as the start finds them.
DesktopReport ReportX11Desktop(xcb_connection_t* connection);

}  // namespace zumetra::qt
