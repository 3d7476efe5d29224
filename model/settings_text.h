#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ruler_state.h"

namespace zumetra::model {

inline constexpr std::string_view kSettingsFileName = "Zumetra.ini";

// The six keys, each registered once: the reader matches them in this order, the writer
// writes the lines in the order of SettingsLines below.
enum class SettingKey { bdType, bdColor, bdWidth, bdSize, WindowX, WindowY };

struct SettingKeyEntry {
    SettingKey key;
    std::string_view name;
    RulerValue RulerState::*field;  // null for the two window positions
};

inline constexpr std::array<SettingKeyEntry, 6> kSettingKeys{{
    {SettingKey::bdType, "bdType", &RulerState::bdType},
    {SettingKey::bdColor, "bdColor", &RulerState::bdColor},
    {SettingKey::bdWidth, "bdWidth", &RulerState::bdWidth},
    {SettingKey::bdSize, "bdSize", &RulerState::bdSize},
    {SettingKey::WindowX, "WindowX", nullptr},
    {SettingKey::WindowY, "WindowY", nullptr},
}};

// One recognised line of the file: its key and the value text, unchanged.
struct SettingLine {
    const SettingKeyEntry* entry;
    std::string value;
};

// The recognised lines in file order. A line ends at CR LF, a lone CR or a lone LF; a line
// whose key is none of the six, or that has no '=', is skipped. The value is the text between
// the first and the second '='.
std::vector<SettingLine> ParseSettings(std::string_view text);

// What the exit command saves, taken from the window and its controls.
struct SavedSettings {
    float WindowX;
    float WindowY;
    std::string bdType;
    std::int32_t bdColor;
    std::int16_t bdWidth;
    std::int16_t bdSize;
};

// The six lines, each ending in CR LF.
std::string FormatSettings(const SavedSettings& settings);

}  // namespace zumetra::model
