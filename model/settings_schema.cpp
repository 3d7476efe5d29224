/*
 * Describes each setting once, as a table row of functions and ranges, so that reading, checking,
 * falling back and writing all loop over the same table. A stored value passes through the row's
 * take function, which converts it, checks it and only then writes the Settings field. Rows whose
 * stored pointer is null, the window position, are left out of the fallback handling.
 */
#include "settings_schema.h"

#include <array>
#include <optional>

namespace zumetra::model {
namespace {

// Any colour of 0x00BBGGRR.
constexpr ValueRange kColors{0, 0xFFFFFF};
// The spacing the scroll bar offers, twips.
constexpr ValueRange kSpacings{10, 300};
// 6 to 100 are thicknesses the menu does not offer, applied all the same.
constexpr ValueRange kThicknesses{1, 100};
constexpr ValueRange kThicknessItems{1, 5};

// T is deduced from both arguments, so the converted value must have exactly the field's type.
template <class T>
bool Take(std::optional<T> value, T& field) {
    if (!value) {
        return false;
    }
    field = *value;
    return true;
}

// An empty optional stays empty, so a failed conversion and a number out of range reach Take as
// the same refusal.
template <class Int>
std::optional<Int> InRange(std::optional<Int> value, ValueRange range) {
    return value && range.Holds(*value) ? value : std::nullopt;
}

bool IsOrientation(const RulerValue& value) {
    if (!value.IsText()) {
        return false;
    }
    std::string text = value.ToText();
    return text == kBoth || text == kYoko || text == kTate;
}

// A position is applied as it stands, whatever its size: only a text that is no number is
// refused.
constexpr SettingKey kWindowX{
    "WindowX",
    nullptr,
    std::nullopt,
    std::nullopt,
    [](const RulerValue& v, Settings& s) { return Take(v.ToSingle(), s.WindowX); },
    nullptr,
    [](const Settings& s) { return FormatDecimal(s.WindowX); },
};

constexpr SettingKey kWindowY{
    "WindowY",
    nullptr,
    std::nullopt,
    std::nullopt,
    [](const RulerValue& v, Settings& s) { return Take(v.ToSingle(), s.WindowY); },
    nullptr,
    [](const Settings& s) { return FormatDecimal(s.WindowY); },
};

// An orientation the ruler does not know would leave nothing visible.
constexpr SettingKey kBdType{
    "bdType",
    &RulerState::bdType,
    std::nullopt,
    std::nullopt,
    [](const RulerValue& v, Settings& s) {
        return Take(IsOrientation(v) ? std::optional(v.ToText()) : std::nullopt, s.bdType);
    },
    [] { return RulerValue(std::string(RulerDefaults::bdType)); },
    [](const Settings& s) { return s.bdType; },
};

constexpr SettingKey kBdColor{
    "bdColor",
    &RulerState::bdColor,
    kColors,
    std::nullopt,
    [](const RulerValue& v, Settings& s) { return Take(InRange(v.ToInt32(), kColors), s.bdColor); },
    [] { return RulerValue(RulerDefaults::bdColor); },
    [](const Settings& s) { return FormatWhole(s.bdColor); },
};

}  // namespace

// The extern declaration in the header gives this constant external linkage, which a constexpr
// variable would otherwise lack. It must therefore stay outside the unnamed namespace, as must
// kBdSize.
constexpr SettingKey kBdWidth{
    "bdWidth",
    &RulerState::bdWidth,
    kSpacings,
    std::nullopt,
    [](const RulerValue& v, Settings& s) {
        return Take(InRange(v.ToInt16(), kSpacings), s.bdWidth);
    },
    [] { return RulerValue(RulerDefaults::bdWidth); },
    [](const Settings& s) { return FormatWhole(s.bdWidth); },
};

constexpr SettingKey kBdSize{
    "bdSize",
    &RulerState::bdSize,
    kThicknesses,
    kThicknessItems,
    [](const RulerValue& v, Settings& s) {
        return Take(InRange(v.ToInt16(), kThicknesses), s.bdSize);
    },
    [] { return RulerValue(RulerDefaults::bdSize); },
    [](const Settings& s) { return FormatWhole(s.bdSize); },
};

namespace {

// The order here is the order of the lines written to the file. The array holds copies, so a
// pointer from SettingKeyNamed never equals &kBdWidth or &kBdSize; compare names instead.
constexpr std::array<SettingKey, 6> kKeys{kWindowX, kWindowY, kBdType, kBdColor, kBdWidth, kBdSize};

}  // namespace

std::span<const SettingKey> SettingKeys() {
    return kKeys;
}

// The pointer refers to the static table and stays valid for the whole run.
const SettingKey* SettingKeyNamed(std::string_view name) {
    for (const SettingKey& key : kKeys) {
        if (key.name == name) {
            return &key;
        }
    }
    return nullptr;
}

void ApplyStoredSettings(const RulerState& state, Settings& settings) {
    for (const SettingKey& key : kKeys) {
        // The null test has to come first, because the member pointer is used right after it. A
        // bdWidth text of "500" lies outside 10 to 300, so take refuses it and the next call
        // applies 75.
        if (key.stored != nullptr && !key.take(state.*key.stored, settings)) {
            key.take(key.fallback(), settings);
        }
    }
}

void StoreFallbacks(RulerState& state) {
    for (const SettingKey& key : kKeys) {
        if (key.stored != nullptr) {
            // Any earlier value is overwritten, usable or not.
            state.*key.stored = key.fallback();
        }
    }
}

}  // namespace zumetra::model
