/*
 * Searches a menu tree depth first, each item before its children, and runs an item's command
 * where one is set.
 */
#include "toolkit/menu_item.h"

namespace zumetra::tk {

void MenuItem::RaiseClick() const {
    if (Click) {
        Click();
    }
}

MenuItem* MenuItem::Find(const std::string& name) {
    if (Name == name) {
        return this;
    }
    for (MenuItem* item : Items) {
        if (MenuItem* found = item->Find(name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace zumetra::tk
