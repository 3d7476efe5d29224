#pragma once

#include "toolkit/menu_item.h"
#include "win32/win32_api.h"

namespace zumetra::win32 {

// Shows the children of menu as a context menu at a screen point and waits; a pick raises
// the item's Click once the menu is gone.
void ShowPopupMenu(HWND owner, tk::MenuItem& menu, POINT at);

}  // namespace zumetra::win32
