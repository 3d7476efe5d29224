/*
 * Chooses the picture for a requested size: two sizes have XPM data of their own, included in an
 * unnamed namespace to keep it local, and the rest go through ScaledIcon.
 */
#include "tools/icon_sizes.h"

#include "tools/icon_scaling.h"

namespace {
#include "zumetra-16.xpm"
#include "zumetra-24.xpm"
}  // namespace

namespace zumetra::tools {

tk::Icon ProgramIconAt(int size) {
    switch (size) {
        case 16:
            return tk::IconFromXpm(zumetra_16_xpm);
        case 24:
            return tk::IconFromXpm(zumetra_24_xpm);
        default:
            return ScaledIcon(tk::ProgramIcon(), size, size);
    }
}

}  // namespace zumetra::tools
