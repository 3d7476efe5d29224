/*
 * Builds a QMenu from a tree of menu items, calling itself for each submenu, and leads from a
 * chosen action back to its item. The actions hold plain pointers, so the items must outlive the
 * menu.
 */
#include "qt/popup_menu.h"

#include "qt/qt_convert.h"

namespace zumetra::qt {

void FillMenu(QMenu& menu, const tk::MenuItem& item) {
    for (tk::MenuItem* child : item.Items) {
        if (!child->Visible) {
            continue;
        }
        if (child->IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action;
        if (child->IsSubmenu()) {
            QMenu* submenu = menu.addMenu(ToQString(child->Caption));
            // A submenu does not take over its parent's font by itself; the recursion hands it
            // down to every level.
            submenu->setFont(menu.font());
            FillMenu(*submenu, *child);
            action = submenu->menuAction();
        } else {
            action = menu.addAction(ToQString(child->Caption));
            // Checkable only while checked, so an unchecked item shows no empty box.
            action->setCheckable(child->Checked);
            action->setChecked(child->Checked);
            action->setData(QVariant::fromValue(static_cast<void*>(child)));
        }
        action->setEnabled(child->Enabled);
    }
}

// Null when the menu was dismissed without a choice, and for a submenu's own action, which carries
// no data.
tk::MenuItem* ItemOf(const QAction* action) {
    return action == nullptr ? nullptr : static_cast<tk::MenuItem*>(action->data().value<void*>());
}

}  // namespace zumetra::qt
