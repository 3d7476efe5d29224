#pragma once

#include <memory>

#include "qt/desktop_quirks.h"
#include "qt/window_system.h"

namespace zumetra::qt {

// The X server's: the outline by the shape extension, the stacking kept by hand above the
// managed windows, no compositor shadow, the taskbar states of the window manager; and the
// workarounds the desktop's quirks call for.
std::unique_ptr<WindowSystem> MakeX11WindowSystem(const Quirks& quirks);

}  // namespace zumetra::qt
