#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "model/ruler_state.h"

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

// Any colour of 0x00BBGGRR.
inline constexpr ValueRange kColors{0, 0xFFFFFF};
// The spacings the scroll bar offers, twips.
inline constexpr ValueRange kSpacings{10, 300};
// 6 to 100 are thicknesses the menu has no item for, applied all the same.
inline constexpr ValueRange kThicknesses{1, 100};
// The thicknesses the context menu has an item for, which it marks.
inline constexpr ValueRange kThicknessItems{1, 5};

// What a key's value may be, and where it goes in the settings.

// A window position: any number of the file's syntax, applied as it stands however far off the
// screen. It has no fallback: without a number the window stays where the start-up put it.
struct Position {
    using Field = float Settings::*;
    Field field;
};

// One of a few texts, exactly and case-sensitively.
struct OneOf {
    using Field = std::string Settings::*;
    Field field;
    std::array<std::string_view, 3> texts;
    std::string_view fallback;
};

// A whole number within its range.
template <class Int>
struct BoundedInt {
    using Field = Int Settings::*;
    Field field;
    ValueRange range;
    Int fallback;
};
// The field alone decides the width, so the fallback may be written as a plain number.
template <class Int>
BoundedInt(Int Settings::*, ValueRange, std::type_identity_t<Int>) -> BoundedInt<Int>;

// One key of the settings file with everything the program does with it. The reader finds it
// by name, the start-up keeps its text or applies it, the writer writes its text form.
struct SettingKey {
    using Field = RulerValue RulerState::*;
    std::string_view name;
    // Where the start-up keeps the text read until it is used; null for the window position,
    // which goes to the window straight away.
    Field stored;
    std::variant<Position, OneOf, BoundedInt<std::int32_t>, BoundedInt<std::int16_t>> value;

    // Converts and checks the value into its field of settings; false, the field left as it
    // was, when the value does not convert or lies outside what the ruler can show.
    bool Take(const RulerValue& text, Settings& settings) const;
    // What the start-up uses without a usable value; none for the window position.
    std::optional<RulerValue> Fallback() const;
    // The value's text in the file.
    std::string Text(const Settings& settings) const;
};

// The six keys in the order of the file's lines.
std::span<const SettingKey> SettingKeys();
// The key of that name, exactly and case-sensitively; null for any other text.
const SettingKey* SettingKeyNamed(std::string_view name);

// The four kept settings of the ruler state as the start-up applies them: each converted and
// checked, or its fallback. The window position is left as settings holds it.
void ApplyStoredSettings(const RulerState& state, Settings& settings);

// Stores the fallbacks of the four kept settings into the ruler state.
void StoreFallbacks(RulerState& state);

}  // namespace zumetra::model
