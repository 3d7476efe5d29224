#pragma once

#include <cstdint>
#include <string_view>

#include "model/ruler_value.h"

namespace zumetra::model {

// Orientation texts, matched exactly and case-sensitively.
inline constexpr std::string_view kBoth = "both";
inline constexpr std::string_view kYoko = "yoko";  // horizontal scale only
inline constexpr std::string_view kTate = "tate";  // vertical scale only

// The shared ruler state, one instance for the whole run.
struct RulerState {
    RulerValue DragX;
    RulerValue DragY;
    RulerValue bdType;
    RulerValue bdColor;
    RulerValue bdWidth;
    RulerValue bdSize;
};

// The start values of the four settings when there is no settings file.
struct RulerDefaults {
    static constexpr std::int16_t bdWidth = 75;
    static constexpr std::int32_t bdColor = 0;
    static constexpr std::string_view bdType = kBoth;
    static constexpr std::int16_t bdSize = 1;
};

}  // namespace zumetra::model
