#include "qt/rectangles.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace zumetra::qt {
namespace {

// Left edges and right edges past the last pixel, of one band's rectangles.
using Spans = std::vector<std::pair<int, int>>;

// Sorted and merged: overlapping and touching spans become one, as a region keeps them.
void Merge(Spans& spans) {
    std::sort(spans.begin(), spans.end());
    std::size_t kept = 0;
    for (const auto& [left, right] : spans) {
        if (kept > 0 && left <= spans[kept - 1].second) {
            spans[kept - 1].second = std::max(spans[kept - 1].second, right);
        } else {
            spans[kept++] = {left, right};
        }
    }
    spans.resize(kept);
}

}  // namespace

// Between two consecutive top or bottom edges every row is covered by the same rectangles:
// each such band is one row of spans, joined to the band above when both hold the same spans.
// The rectangles come out in the order a region keeps them, which setRects takes as they are.
QRegion UnionOf(std::vector<QRect> rects) {
    std::erase_if(rects, [](const QRect& r) { return r.isEmpty(); });
    std::sort(rects.begin(), rects.end(),
              [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    std::vector<int> edges;
    edges.reserve(rects.size() * 2);
    for (const QRect& r : rects) {
        edges.push_back(r.top());
        edges.push_back(r.bottom() + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<QRect> banded;
    std::vector<QRect> covering;
    Spans spans;
    Spans above;
    std::size_t aboveFirst = 0;
    int aboveEnd = INT_MIN;
    std::size_t next = 0;
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e];
        const int end = edges[e + 1];
        std::erase_if(covering, [top](const QRect& r) { return r.bottom() < top; });
        for (; next < rects.size() && rects[next].top() == top; ++next) {
            covering.push_back(rects[next]);
        }
        if (covering.empty()) {
            continue;
        }
        spans.clear();
        for (const QRect& r : covering) {
            spans.emplace_back(r.left(), r.right() + 1);
        }
        Merge(spans);
        if (aboveEnd == top && spans == above) {
            for (std::size_t i = aboveFirst; i < banded.size(); ++i) {
                banded[i].setBottom(end - 1);
            }
        } else {
            aboveFirst = banded.size();
            for (const auto& [left, right] : spans) {
                banded.emplace_back(QPoint(left, top), QPoint(right - 1, end - 1));
            }
            std::swap(above, spans);
        }
        aboveEnd = end;
    }
    QRegion region;
    region.setRects(banded.data(), static_cast<int>(banded.size()));
    return region;
}

// What is left of a cut rectangle goes at the end; the empty rectangle left in its place counts
// for nothing.
void CutOut(std::vector<QRect>& rects, const std::vector<QRect>& hole) {
    QRect bounds;
    for (const QRect& r : hole) {
        bounds |= r;
    }
    std::optional<QRegion> cut;
    const std::size_t count = rects.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!rects[i].intersects(bounds)) {
            continue;
        }
        if (!cut) {
            cut = UnionOf(hole);
        }
        QRegion rest = QRegion(rects[i]).subtracted(*cut);
        rects[i] = QRect();
        rects.insert(rects.end(), rest.begin(), rest.end());
    }
}

void AddRing(const QRect& rect, int width, std::vector<QRect>& rects) {
    if (width <= 0 || rect.isEmpty()) {
        return;
    }
    if (2 * width >= rect.width() || 2 * width >= rect.height()) {
        rects.push_back(rect);
        return;
    }
    const int inner = rect.height() - 2 * width;
    rects.push_back({rect.left(), rect.top(), rect.width(), width});
    rects.push_back({rect.left(), rect.top() + width, width, inner});
    rects.push_back({rect.right() + 1 - width, rect.top() + width, width, inner});
    rects.push_back({rect.left(), rect.bottom() + 1 - width, rect.width(), width});
}

}  // namespace zumetra::qt
