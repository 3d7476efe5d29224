#include "qt/desktop_quirks.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zumetra::qt {
namespace {

constexpr std::array<std::pair<std::string_view, bool Quirks::*>, 4> kNames{{
    {"keyboard-grab", &Quirks::keyboardGrab},
    {"kwin-keyboard", &Quirks::kwinKeyboard},
    {"input-region-redraw", &Quirks::inputRegionRedraw},
    {"map-as-utility", &Quirks::mapAsUtility},
}};

constexpr std::string_view kNone = "none";

// GNOME Shell calls its window manager by its own name, other desktops built on mutter by
// mutter's.
bool IsMutter(std::string_view manager) {
    return manager == "GNOME Shell" || manager.starts_with("Mutter");
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string_view> Items(std::string_view list) {
    std::vector<std::string_view> items;
    while (!list.empty()) {
        const auto comma = list.find(',');
        if (std::string_view item = Trimmed(list.substr(0, comma)); !item.empty()) {
            items.push_back(item);
        }
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return items;
}

// An item of the list: a sign, if any, and the name after it.
struct Item {
    char sign = 0;
    std::string_view name;
    bool Known() const {
        return std::any_of(kNames.begin(), kNames.end(),
                           [this](const auto& quirk) { return quirk.first == name; });
    }
};

Item Parsed(std::string_view text) {
    if (text.starts_with('+') || text.starts_with('-')) {
        return {text.front(), text.substr(1)};
    }
    return {0, text};
}

}  // namespace

Quirks QuirksFor(const DesktopReport& report) {
    Quirks quirks;
    if (report.xwayland) {
        quirks.keyboardGrab = true;
        quirks.kwinKeyboard = report.windowManager == "KWin";
        quirks.inputRegionRedraw = IsMutter(report.windowManager);
        // The X window manager of wlroots, which sway and the other compositors built on it run.
        quirks.mapAsUtility = report.windowManager == "wlroots wm";
    }
    return quirks;
}

QuirksChoice WithOverride(const Quirks& detected, std::string_view list) {
    const std::vector<std::string_view> texts = Items(list);
    QuirksChoice choice{detected, {}};
    // A name it does not know sets nothing, nor starts from nothing: a misspelt name leaves the
    // detected choice as it was.
    for (std::string_view text : texts) {
        if (Item item = Parsed(text); item.sign == 0 && (item.name == kNone || item.Known())) {
            choice.quirks = {};
        }
    }
    for (std::string_view text : texts) {
        const Item item = Parsed(text);
        if (item.sign == 0 && item.name == kNone) {
            continue;
        }
        if (!item.Known()) {
            choice.unknown.emplace_back(text);
            continue;
        }
        for (const auto& [name, member] : kNames) {
            if (name == item.name) {
                choice.quirks.*member = item.sign != '-';
            }
        }
    }
    return choice;
}

std::string NamesOf(const Quirks& quirks) {
    std::string names;
    for (const auto& [name, member] : kNames) {
        if (quirks.*member) {
            names += names.empty() ? "" : ",";
            names += name;
        }
    }
    return names.empty() ? std::string(kNone) : names;
}

}  // namespace zumetra::qt
