#pragma once

#include "toolkit/icon.h"

namespace zumetra::tools {

// The icon at another size, drawn as the picture of square pixels it is: each new pixel takes
// the colours of the old pixels under it, weighted by the area it covers, so whole multiples
// copy the pixels exactly and smaller sizes blend neighbours instead of dropping them.
// Colours are weighted by their opacity, so transparent pixels lend no colour to an edge.
tk::Icon ScaledIcon(const tk::Icon& icon, int width, int height);

}  // namespace zumetra::tools
