#pragma once

#include <memory>

#include "window_system.h"

namespace zumetra::qt {

// The X server's: the outline by the shape extension, the stacking kept by hand above the
// managed windows, no compositor shadow, the taskbar states of the window manager.
std::unique_ptr<WindowSystem> MakeX11WindowSystem();

}  // namespace zumetra::qt
