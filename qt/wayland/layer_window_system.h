#pragma once

#include <memory>

#include "qt/window_system.h"

namespace zumetra::qt {

// A Wayland compositor's with layer shell: the ruler an overlay layer-shell surface whose place
// is its margins from the primary output's corner, clicks taken only on its drawn pixels; the
// other windows ordinary ones.
std::unique_ptr<WindowSystem> MakeLayerWindowSystem();

}  // namespace zumetra::qt
