#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zumetra::tk {

// One item of a form's menu tree. The caption carries its access key as '&' before a
// letter; the caption "-" makes the item a separator.
class MenuItem {
  public:
    MenuItem(std::string name, std::string caption)
        : Name(std::move(name)), Caption(std::move(caption)) {}
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string Name;
    const std::string Caption;
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
    std::vector<MenuItem*> Items;  // a submenu when not empty
    std::function<void()> Click;   // none for submenu headers and separators

    bool IsSeparator() const { return Caption == "-"; }
    bool IsSubmenu() const { return !Items.empty(); }
    // Raises Click, if the item has a command.
    void RaiseClick() const;
    // The item of that name in this subtree, or null.
    MenuItem* Find(const std::string& name);
};

}  // namespace zumetra::tk
