#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/ruler_value.h"

namespace zumetra::model {

inline constexpr int kHorizontalTicks = 101;  // Line1(0) .. Line1(100)
inline constexpr int kVerticalTicks = 81;     // Line1(101) .. Line1(181)
inline constexpr int kTickCount = kHorizontalTicks + kVerticalTicks;
inline constexpr int kFirstVerticalTick = kHorizontalTicks;
inline constexpr int kLastTick = kTickCount - 1;  // the vertical tick on the origin
inline constexpr int kHorizontalLabels = 11;      // Label1
inline constexpr int kVerticalLabels = 9;         // Label2

inline constexpr float kOriginMargin = 700;
// The orange square on the origin: right of it and below it.
inline constexpr float kOriginSquare = 300;
inline constexpr float kLongTick = 300;
inline constexpr float kMediumTick = 220;
inline constexpr float kShortTick = 120;
inline constexpr float kHorizontalLabelLeft = -30;
inline constexpr float kHorizontalLabelTop = 330;
inline constexpr float kVerticalLabelLeft = 330;
inline constexpr float kVerticalLabelTop = -40;

struct Origin {
    float OriginX;
    float OriginY;
};

// The origin lies 700 twips in from the form's right and bottom edges.
Origin OriginFor(float formWidth, float formHeight);

struct TickSegment {
    float x1, y1, x2, y2;  // (x1, y1) on the scale's base line, (x2, y2) the outer end
    bool operator==(const TickSegment&) const = default;
};

struct LabelPlace {
    float left, top;
    std::string caption;
    bool operator==(const LabelPlace&) const = default;
};

// Step number of a tick on its own scale: distance from the origin in ticks.
int TickStep(int lineIndex);
// Length of a tick by its step: long every tenth, medium every fifth, short otherwise.
float TickLength(int step);
TickSegment TickAt(int lineIndex, Origin origin, std::int16_t spacing);
// Label k of a scale: sits on the tick of step 10 k and shows k.
LabelPlace HorizontalLabelAt(int k, Origin origin, std::int16_t spacing);
LabelPlace VerticalLabelAt(int k, Origin origin, std::int16_t spacing);

// The whole ruler at one origin and spacing, indexed as Form1's control arrays.
struct RulerGeometry {
    std::array<TickSegment, kTickCount> Line1;
    std::array<LabelPlace, kHorizontalLabels> Label1;
    std::array<LabelPlace, kVerticalLabels> Label2;
};
RulerGeometry RulerLayout(Origin origin, std::int16_t spacing);

struct ScaleVisibility {
    bool horizontal;
    bool vertical;
    bool operator==(const ScaleVisibility&) const = default;
};

// Which scales an orientation text shows; a text that is none of the three shows neither.
ScaleVisibility VisibilityFor(const RulerValue& bdType);

}  // namespace zumetra::model
