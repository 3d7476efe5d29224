/*
 * Turns the loosely typed values of the ruler state into plain numbers, putting the default in
 * place of one that does not convert or is out of range, so callers have no error to handle.
 */
#include "ruler_state.h"

namespace zumetra::model {
namespace {

template <class Int>
Int InRangeOr(std::optional<Int> value, Int low, Int high, Int fallback) {
    return value && *value >= low && *value <= high ? *value : fallback;
}

}  // namespace

std::int16_t SpacingSetting(const RulerValue& bdWidth) {
    return InRangeOr(bdWidth.ToInt16(), kMinSpacing, kMaxSpacing, RulerDefaults::bdWidth);
}

std::int32_t ColorSetting(const RulerValue& bdColor) {
    return InRangeOr(bdColor.ToInt32(), 0, kMaxColor, RulerDefaults::bdColor);
}

// An empty value converts to 0, below the lower bound of 1, and so gives the default.
std::int16_t ThicknessSetting(const RulerValue& bdSize) {
    return InRangeOr(bdSize.ToInt16(), std::int16_t{1}, kMaxThickness, RulerDefaults::bdSize);
}

bool IsOrientation(const RulerValue& bdType) {
    if (!bdType.IsText()) {
        return false;
    }
    std::string text = bdType.ToText();
    return text == kBoth || text == kYoko || text == kTate;
}

}  // namespace zumetra::model
