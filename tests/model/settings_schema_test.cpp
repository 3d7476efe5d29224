/*
 * Pins the table of setting keys from both sides: which names exist, which values a key accepts
 * and what text comes back. The value cases run through Taken, which looks a key up, lets it Take
 * a value into a fresh Settings and reads the result with Text, so conversion, range check and
 * writing are tried in one go. The last two tests go through a RulerState instead:
 * ApplyStoredSettings carries its fields into a Settings and puts a fallback wherever a field is
 * unusable.
 */
#include "model/settings_schema.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zumetra::model {
namespace {

TEST(SettingKeysTest, SixKeysInTheOrderOfTheFileFoundOnlyByTheirExactName) {
    std::vector<std::string_view> names;
    for (const SettingKey& key : SettingKeys()) {
        names.push_back(key.name);
        // Compares addresses, not contents: the lookup must hand out the very entry of the table,
        // so SettingKeys has to give the same stored objects on every call.
        EXPECT_EQ(SettingKeyNamed(key.name), &key);
    }
    EXPECT_EQ(names, (std::vector<std::string_view>{"WindowX", "WindowY", "bdType", "bdColor",
                                                    "bdWidth", "bdSize"}));
    // Near misses: other case, a blank at either end, a bare prefix and the empty name all give
    // null rather than the closest key.
    for (std::string_view other : {"bdtype", "BDSIZE", "windowx", "bdType ", " bdType", "bd", ""}) {
        EXPECT_EQ(SettingKeyNamed(other), nullptr) << '"' << other << '"';
    }
}

// A value as the key converts and checks it, then writes it; nothing when it is refused.
std::optional<std::string> Taken(std::string_view name, const RulerValue& value) {
    // The lookup is dereferenced unchecked, so a case may only name a key of the table.
    const SettingKey& key = *SettingKeyNamed(name);
    Settings settings;
    if (!key.Take(value, settings)) {
        return std::nullopt;
    }
    // Written from the stored value, not from the input, so a number loses its leading zeros:
    // "0120" is stored as 120 and comes back as "120".
    return key.Text(settings);
}

// Each bounded key takes both ends of its range and refuses one past either. The scroll bar
// offers exactly the spacings the key takes, and the menu only thicknesses it takes.
TEST(SettingKeysTest, BoundedKeysTakeTheirEndsAndNothingBeyond) {
    struct Case {
        std::string_view key;
        ValueRange taken;
    };
    // bdWidth stands here twice, once with literal ends and once with the scroll bar's range. As
    // long as the key takes one unbroken range, both rows can pass only while kSpacings is 10 to
    // 300.
    const Case cases[] = {
        {"bdColor", {0, 16777215}},
        {"bdWidth", {10, 300}},
        {"bdWidth", kSpacings},
        {"bdSize", {1, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (std::int32_t end : {c.taken.low, c.taken.high}) {
            EXPECT_EQ(Taken(c.key, RulerValue(std::to_string(end))), std::to_string(end));
        }
        // For bdColor the two neighbours are -1 and 16777216, for bdSize 0 and 101.
        EXPECT_EQ(Taken(c.key, RulerValue(std::to_string(c.taken.low - 1))), std::nullopt);
        EXPECT_EQ(Taken(c.key, RulerValue(std::to_string(c.taken.high + 1))), std::nullopt);
    }
    for (std::int32_t item = kThicknessItems.low; item <= kThicknessItems.high; ++item) {
        EXPECT_EQ(Taken("bdSize", RulerValue(std::to_string(item))), std::to_string(item));
    }
}

struct TakeCase {
    const char* key;
    RulerValue value;
    std::optional<std::string> taken;
};

// RulerValue() is an empty value and "" an empty text; both are refused. Numbers too large for the
// narrow integer types, such as 32768 for bdWidth or 2147483648 for bdColor, must be refused as
// well, not wrapped into the range.
const TakeCase kTakeCases[] = {
    // Positions: any number of the file's syntax, however far off the screen.
    {"WindowX", "-1200", "-1200"},
    {"WindowX", "13090.91", "13090.91"},
    {"WindowY", "99000", "99000"},
    {"WindowY", "-0.5", "-0.5"},
    {"WindowX", "1e5", std::nullopt},
    {"WindowX", "abc", std::nullopt},
    {"WindowY", "-", std::nullopt},
    {"WindowY", "", std::nullopt},
    {"WindowX", " 30", std::nullopt},
    // Orientation: the three texts, exactly.
    {"bdType", "both", "both"},
    {"bdType", "yoko", "yoko"},
    {"bdType", "tate", "tate"},
    {"bdType", "", std::nullopt},
    {"bdType", "Both", std::nullopt},
    {"bdType", "TATE", std::nullopt},
    {"bdType", "yoko ", std::nullopt},
    {"bdType", " both", std::nullopt},
    {"bdType", "bot", std::nullopt},
    {"bdType", RulerValue(), std::nullopt},
    // Colour: 0x00BBGGRR, 24 bits.
    {"bdColor", "0", "0"},
    {"bdColor", "255", "255"},
    {"bdColor", "16777215", "16777215"},
    {"bdColor", std::int32_t{65280}, "65280"},
    {"bdColor", "-1", std::nullopt},
    {"bdColor", "16777216", std::nullopt},
    {"bdColor", "2147483648", std::nullopt},
    {"bdColor", "&HFF", std::nullopt},
    {"bdColor", "0xFF", std::nullopt},
    {"bdColor", "255.0", std::nullopt},
    {"bdColor", "red", std::nullopt},
    {"bdColor", "", std::nullopt},
    // Spacing: the scroll bar's 10 to 300.
    {"bdWidth", "10", "10"},
    {"bdWidth", "300", "300"},
    {"bdWidth", "0120", "120"},
    {"bdWidth", std::int16_t{75}, "75"},
    {"bdWidth", "9", std::nullopt},
    {"bdWidth", "301", std::nullopt},
    {"bdWidth", "-75", std::nullopt},
    {"bdWidth", "32768", std::nullopt},
    {"bdWidth", "120.5", std::nullopt},
    {"bdWidth", " 120", std::nullopt},
    {"bdWidth", "+120", std::nullopt},
    {"bdWidth", "", std::nullopt},
    {"bdWidth", RulerValue(), std::nullopt},
    // Thickness: 1 to 100, the menu's 1 to 5 and beyond.
    {"bdSize", "1", "1"},
    {"bdSize", "5", "5"},
    {"bdSize", "6", "6"},
    {"bdSize", "100", "100"},
    {"bdSize", "0", std::nullopt},
    {"bdSize", "-1", std::nullopt},
    {"bdSize", "101", std::nullopt},
    {"bdSize", "40000", std::nullopt},
    {"bdSize", "2.0", std::nullopt},
    {"bdSize", "2 ", std::nullopt},
    {"bdSize", "two", std::nullopt},
};

TEST(SettingKeysTest, EachKeyTakesWhatTheRulerCanShowAndWritesItBack) {
    for (const TakeCase& c : kTakeCases) {
        EXPECT_EQ(Taken(c.key, c.value), c.taken) << c.key << "=\"" << c.value.ToText() << '"';
    }
}

TEST(SettingKeysTest, FallbacksAreTheDefaultsStoredAsNumbers) {
    RulerState state;
    // DragX is set and DragY left empty beforehand, to show that storing the fallbacks touches
    // neither.
    state.DragX = 5.0f;
    StoreFallbacks(state);
    EXPECT_EQ(state.bdWidth, RulerValue(std::int16_t{75}));
    EXPECT_EQ(state.bdColor, RulerValue(std::int32_t{0}));
    EXPECT_EQ(state.bdType, RulerValue("both"));
    EXPECT_EQ(state.bdSize, RulerValue(std::int16_t{1}));
    EXPECT_EQ(state.DragX, RulerValue(5.0f));
    EXPECT_TRUE(state.DragY.IsEmpty());

    Settings settings;
    ApplyStoredSettings(state, settings);
    EXPECT_EQ(settings, (Settings{0, 0, "both", 0, 75, 1}));
}

TEST(SettingKeysTest, AppliedSettingsAreTheUsableValuesAndFallbacksForTheRest) {
    RulerState usable{{}, {}, "tate", "255", "120", "7"};
    Settings settings{-1200, 450, "", 0, 0, 0};
    ApplyStoredSettings(usable, settings);
    EXPECT_EQ(settings, (Settings{-1200, 450, "tate", 255, 120, 7}));

    // Four ways to be unusable: wrong case, negative, one past 300 and one below 1. The settings
    // still hold tate, 255, 120 and 7 from above, so a refused value has to be replaced by its
    // fallback, not just skipped.
    RulerState unusable{{}, {}, "Yoko", "-5", "301", "0"};
    ApplyStoredSettings(unusable, settings);
    EXPECT_EQ(settings, (Settings{-1200, 450, "both", 0, 75, 1}));

    // A file that lacks the keys leaves the fields empty.
    ApplyStoredSettings(RulerState{}, settings);
    EXPECT_EQ(settings, (Settings{-1200, 450, "both", 0, 75, 1}));
}

}  // namespace
}  // namespace zumetra::model
