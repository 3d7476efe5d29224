#include "model/settings_schema.h"

#include <algorithm>

namespace zumetra::model {
namespace {

using Default = RulerDefaults;

// An orientation the ruler does not know would leave nothing visible.
constexpr std::array<std::string_view, 3> kOrientations{kBoth, kYoko, kTate};

// The six keys in the order of the file's lines.
constexpr std::array<SettingKey, 6> kKeys{{
    {"WindowX", nullptr, Position{&Settings::WindowX}},
    {"WindowY", nullptr, Position{&Settings::WindowY}},
    {"bdType", &RulerState::bdType, OneOf{&Settings::bdType, kOrientations, Default::bdType}},
    {"bdColor", &RulerState::bdColor, BoundedInt{&Settings::bdColor, kColors, Default::bdColor}},
    {"bdWidth", &RulerState::bdWidth, BoundedInt{&Settings::bdWidth, kSpacings, Default::bdWidth}},
    {"bdSize", &RulerState::bdSize, BoundedInt{&Settings::bdSize, kThicknesses, Default::bdSize}},
}};

template <class Int>
std::optional<Int> Whole(const RulerValue& value) {
    if constexpr (std::is_same_v<Int, std::int16_t>) {
        return value.ToInt16();
    } else {
        return value.ToInt32();
    }
}

bool TakeInto(const Position& kind, const RulerValue& value, Settings& settings) {
    std::optional<float> number = value.ToSingle();
    if (!number) {
        return false;
    }
    settings.*kind.field = *number;
    return true;
}

bool TakeInto(const OneOf& kind, const RulerValue& value, Settings& settings) {
    if (!value.IsText()) {
        return false;
    }
    std::string text = value.ToText();
    if (std::ranges::find(kind.texts, text) == kind.texts.end()) {
        return false;
    }
    settings.*kind.field = std::move(text);
    return true;
}

template <class Int>
bool TakeInto(const BoundedInt<Int>& kind, const RulerValue& value, Settings& settings) {
    std::optional<Int> number = Whole<Int>(value);
    if (!number || !kind.range.Holds(*number)) {
        return false;
    }
    settings.*kind.field = *number;
    return true;
}

std::optional<RulerValue> FallbackOf(const Position&) {
    return std::nullopt;
}

std::optional<RulerValue> FallbackOf(const OneOf& kind) {
    return RulerValue(std::string(kind.fallback));
}

template <class Int>
std::optional<RulerValue> FallbackOf(const BoundedInt<Int>& kind) {
    return RulerValue(kind.fallback);
}

std::string TextOf(const Position& kind, const Settings& settings) {
    return FormatDecimal(settings.*kind.field);
}

std::string TextOf(const OneOf& kind, const Settings& settings) {
    return settings.*kind.field;
}

template <class Int>
std::string TextOf(const BoundedInt<Int>& kind, const Settings& settings) {
    return FormatWhole(settings.*kind.field);
}

}  // namespace

bool SettingKey::Take(const RulerValue& text, Settings& settings) const {
    return std::visit([&](const auto& kind) { return TakeInto(kind, text, settings); }, value);
}

std::optional<RulerValue> SettingKey::Fallback() const {
    return std::visit([](const auto& kind) { return FallbackOf(kind); }, value);
}

std::string SettingKey::Text(const Settings& settings) const {
    return std::visit([&](const auto& kind) { return TextOf(kind, settings); }, value);
}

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
        if (key.stored == nullptr || key.Take(state.*key.stored, settings)) {
            continue;
        }
        if (std::optional<RulerValue> fallback = key.Fallback()) {
            key.Take(*fallback, settings);
        }
    }
}

void StoreFallbacks(RulerState& state) {
    for (const SettingKey& key : kKeys) {
        std::optional<RulerValue> fallback = key.Fallback();
        if (key.stored != nullptr && fallback) {
            state.*key.stored = *fallback;
        }
    }
}

}  // namespace zumetra::model
