#pragma once

#include "toolkit/icon.h"

namespace zumetra::tools {

// The program icon at SIZE pixels: drawn by hand at 16 and 24, where scaling the 32-pixel
// picture would blur its ticks into grey; the 32-pixel one as it is; scaled from it otherwise.
tk::Icon ProgramIconAt(int size);

}  // namespace zumetra::tools
