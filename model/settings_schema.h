#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ruler_state.h"

namespace zumetra::model {

// The six settings as the ruler applies and saves them; the window position in screen twips.
struct Settings {
    float WindowX = 0;
    float WindowY = 0;
    std::string bdType;
    std::int32_t bdColor = 0;
    std::int16_t bdWidth = 0;
    std::int16_t bdSize = 0;

    bool operator==(const Settings&) const = default;
};

// Whole numbers from low to high, both included.
struct ValueRange {
    std::int32_t low;
    std::int32_t high;
    bool Holds(std::int32_t value) const { return value >= low && value <= high; }
};

// One key of the settings file with everything the program does with it. The reader finds it
// by name, the start-up keeps its text or applies it, the writer writes its text form.
struct SettingKey {
    using Field = RulerValue RulerState::*;
    std::string_view name;
    // Where the start-up keeps the text read until it is used; null for the window position,
    // which goes to the window straight away.
    Field stored;
    // The numbers the key takes; none for the window position and the orientation.
    std::optional<ValueRange> range;
    // The values the context menu has an item for, which it marks; none when it has no
    // item for the key's values.
    std::optional<ValueRange> menuItems;
    // Converts and checks the value into its field of settings; false, the field left as it
    // was, when the value does not convert or lies outside what the ruler can show.
    bool (*take)(const RulerValue& value, Settings& settings);
    // What the start-up uses without a usable value; null for the window position only, which
    // then stays where the start-up put it.
    RulerValue (*fallback)();
    // The value's text in the file.
    std::string (*text)(const Settings& settings);
};

// The six keys in the order of the file's lines.
std::span<const SettingKey> SettingKeys();
// The keys whose ranges the ruler's controls and menu take.
extern const SettingKey kBdWidth;
extern const SettingKey kBdSize;
// The key of that name, exactly and case-sensitively; null for any other text.
const SettingKey* SettingKeyNamed(std::string_view name);

// The four kept settings of the ruler state as the start-up applies them: each converted and
// checked, or its fallback. The window position is left as settings holds it.
void ApplyStoredSettings(const RulerState& state, Settings& settings);

// Stores the fallbacks of the four kept settings into the ruler state.
void StoreFallbacks(RulerState& state);

}  // namespace zumetra::model
