#include "win32/popup_menu.h"

#include <vector>

#include "win32/wide_text.h"

namespace zumetra::win32 {
namespace {

// A native menu of the visible children of item; commands[id - 1] is the item of each id.
// Captions keep their '&': Windows underlines the access key the same way.
HMENU Build(const tk::MenuItem& item, std::vector<tk::MenuItem*>& commands) {
    HMENU menu = CreatePopupMenu();
    for (tk::MenuItem* child : item.Items) {
        if (!child->Visible) {
            continue;
        }
        if (child->IsSeparator()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags =
            MF_STRING | (child->Checked ? MF_CHECKED : 0) | (child->Enabled ? 0 : MF_GRAYED);
        std::wstring caption = Wide(child->Caption);
        if (child->IsSubmenu()) {
            HMENU submenu = Build(*child, commands);
            AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu),
                        caption.c_str());
        } else {
            commands.push_back(child);
            AppendMenuW(menu, flags, commands.size(), caption.c_str());
        }
    }
    return menu;
}

}  // namespace

void ShowPopupMenu(HWND owner, tk::MenuItem& menu, POINT at) {
    std::vector<tk::MenuItem*> commands;
    HMENU native = Build(menu, commands);
    // Without the foreground the menu would neither take keys nor close on a click elsewhere.
    SetForegroundWindow(owner);
    UINT id = static_cast<UINT>(
        TrackPopupMenu(native, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, at.x,
                       at.y, 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    DestroyMenu(native);
    if (id >= 1 && id <= commands.size()) {
        commands[id - 1]->RaiseClick();
    }
}

}  // namespace zumetra::win32
