#pragma once

#include <QMenu>

#include "toolkit/menu_item.h"

namespace zumetra::qt {

// The children of a menu item as a Qt menu: captions with their access keys, check marks,
// separators and submenus. Each action carries the item it stands for.
void FillMenu(QMenu& menu, const tk::MenuItem& item);
tk::MenuItem* ItemOf(const QAction* action);

}  // namespace zumetra::qt
