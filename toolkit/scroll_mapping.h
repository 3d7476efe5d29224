#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "toolkit/controls.h"

namespace zumetra::tk {

// A native scroll bar runs from 0 at its left end to Span() at its right; our value runs
// from Min at the left to Max at the right, either way round.
struct ScrollMapping {
    std::int16_t min;
    std::int16_t max;

    static ScrollMapping Of(const HScrollBar& bar) { return {bar.Min, bar.Max}; }

    int Span() const { return std::abs(max - min); }
    int PositionOf(int value) const { return min <= max ? value - min : min - value; }
    std::int16_t ValueAt(int position) const {
        position = std::clamp(position, 0, Span());
        return static_cast<std::int16_t>(min <= max ? min + position : min - position);
    }
};

// What the user asked of a scroll bar whose steps the platform leaves to us.
enum class ScrollRequest {
    LineLeft,
    LineRight,
    PageLeft,
    PageRight,
    ThumbPosition,  // the thumb let go
    ThumbTrack,     // the thumb still being dragged
    Left,
    Right,
    EndScroll,
};

// The native position a request asks for; nothing for requests that change no value (the
// thumb still being dragged, the end of a scroll).
inline std::optional<int> ScrollTarget(ScrollRequest request, int position, int thumb,
                                       int smallChange, int largeChange, int span) {
    switch (request) {
        case ScrollRequest::LineLeft:
            return position - smallChange;
        case ScrollRequest::LineRight:
            return position + smallChange;
        case ScrollRequest::PageLeft:
            return position - largeChange;
        case ScrollRequest::PageRight:
            return position + largeChange;
        case ScrollRequest::ThumbPosition:
            return thumb;
        case ScrollRequest::Left:
            return 0;
        case ScrollRequest::Right:
            return span;
        default:
            return std::nullopt;
    }
}

}  // namespace zumetra::tk
