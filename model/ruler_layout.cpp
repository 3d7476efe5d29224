/*
 * Computes in twips where each tick and label of a two-armed ruler goes, from an origin near the
 * form's bottom right corner and a tick spacing. The scales run left and up from that origin, so
 * distances are subtracted, while ticks and captions extend right or down from it. RulerLayout
 * gathers the single placements into one geometry; VisibilityFor separately decides which arms
 * show.
 */
#include "model/ruler_layout.h"

#include "model/ruler_state.h"

namespace zumetra::model {

Origin OriginFor(float formWidth, float formHeight) {
    return {formWidth - kOriginMargin, formHeight - kOriginMargin};
}

int TickStep(int lineIndex) {
    // The vertical lines are numbered towards the origin: index 101 is step 80 and index 181 is
    // step 0.
    return lineIndex < kFirstVerticalTick ? lineIndex : kLastTick - lineIndex;
}

float TickLength(int step) {
    // Tested before five, as every multiple of ten would pass that test too.
    if (step % 10 == 0) {
        return kLongTick;
    }
    return step % 5 == 0 ? kMediumTick : kShortTick;
}

TickSegment TickAt(int lineIndex, Origin origin, std::int16_t spacing) {
    int step = TickStep(lineIndex);
    // An integer product: at most 300 x 100 twips.
    std::int32_t p = std::int32_t{spacing} * step;
    float length = TickLength(step);
    if (lineIndex < kFirstVerticalTick) {
        float x = origin.OriginX - static_cast<float>(p);
        return {x, origin.OriginY, x, origin.OriginY + length};
    }
    // For index 111 at spacing 75 the step is 181 - 111 = 70, so the tick lies 5250 twips above
    // the origin.
    float y = origin.OriginY - static_cast<float>(p);
    return {origin.OriginX, y, origin.OriginX + length, y};
}

LabelPlace HorizontalLabelAt(int k, Origin origin, std::int16_t spacing) {
    std::int32_t p = std::int32_t{spacing} * 10 * k;
    // Label 3 at spacing 75 lies 2250 twips out, level with tick 30, then shifts 30 further left.
    return {origin.OriginX - static_cast<float>(p) + kHorizontalLabelLeft,
            origin.OriginY + kHorizontalLabelTop, FormatWhole(k)};
}

LabelPlace VerticalLabelAt(int k, Origin origin, std::int16_t spacing) {
    std::int32_t p = std::int32_t{spacing} * 10 * k;
    return {origin.OriginX + kVerticalLabelLeft,
            origin.OriginY - static_cast<float>(p) + kVerticalLabelTop, FormatWhole(k)};
}

RulerGeometry RulerLayout(Origin origin, std::int16_t spacing) {
    RulerGeometry layout;
    for (int n = 0; n < kTickCount; ++n) {
        layout.Line1[n] = TickAt(n, origin, spacing);
    }
    for (int k = 0; k < kHorizontalLabels; ++k) {
        layout.Label1[k] = HorizontalLabelAt(k, origin, spacing);
    }
    for (int k = 0; k < kVerticalLabels; ++k) {
        layout.Label2[k] = VerticalLabelAt(k, origin, spacing);
    }
    return layout;
}

ScaleVisibility VisibilityFor(const RulerValue& bdType) {
    // A value that is not text hides both scales and never reaches ToText.
    if (!bdType.IsText()) {
        return {false, false};
    }
    std::string text = bdType.ToText();
    return {text == kBoth || text == kYoko, text == kBoth || text == kTate};
}

}  // namespace zumetra::model
