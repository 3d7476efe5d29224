/*
 * Resamples a picture of packed ARGB pixels by exact area. ScaledIcon walks the new pixels and,
 * for each, the old pixels it touches; Overlap weighs these along one axis at a time and Channel
 * unpacks their bytes. The two axis weights multiply into an area.
 */
#include "tools/icon_scaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace zumetra::tools {
namespace {

// How much of old pixel `from` lies under new pixel `to`, in 1/newSize of an old pixel: both
// edges scaled to the common unit oldSize * newSize, so the overlap is exact.
int Overlap(int to, int from, int oldSize, int newSize) {
    // From 32 pixels to 24, new pixel 1 spans 32 to 64 and old pixels 1 and 2 span 24 to 48 and 48
    // to 72, so each overlaps it by 16. The overlaps of one new pixel add up to oldSize.
    int start = std::max(to * oldSize, from * newSize);
    int end = std::min((to + 1) * oldSize, (from + 1) * newSize);
    return std::max(0, end - start);
}

std::uint32_t Channel(std::uint32_t argb, int shift) {
    return argb >> shift & 0xFF;
}

}  // namespace

tk::Icon ScaledIcon(const tk::Icon& icon, int width, int height) {
    tk::Icon scaled{width, height, {}};
    scaled.pixels.reserve(static_cast<std::size_t>(width * height));
    // The weights of one new pixel add up to this, whatever the new size, so dividing by it gives
    // the average alpha.
    const double area = static_cast<double>(icon.width) * icon.height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha, then red, green and blue premultiplied by alpha.
            std::array<double, 4> sum{};
            for (int fromY = y * icon.height / height;
                 fromY < icon.height && fromY * height < (y + 1) * icon.height; ++fromY) {
                int weightY = Overlap(y, fromY, icon.height, height);
                for (int fromX = x * icon.width / width;
                     fromX < icon.width && fromX * width < (x + 1) * icon.width; ++fromX) {
                    double weight =
                        static_cast<double>(weightY) * Overlap(x, fromX, icon.width, width);
                    std::uint32_t argb =
                        icon.pixels[static_cast<std::size_t>(fromY * icon.width + fromX)];
                    double alpha = weight * Channel(argb, 24);
                    sum[0] += alpha;
                    sum[1] += alpha * Channel(argb, 16);
                    sum[2] += alpha * Channel(argb, 8);
                    sum[3] += alpha * Channel(argb, 0);
                }
            }
            std::uint32_t argb = 0;
            // A fully transparent pixel stays 0, which also avoids dividing by a zero alpha sum.
            // Colours are divided by that sum, not by the area: half opaque red over half nothing
            // gives alpha 128 but red still 255.
            if (sum[0] > 0) {
                argb = static_cast<std::uint32_t>(std::lround(sum[0] / area)) << 24;
                for (int c = 1; c < 4; ++c) {
                    argb |= static_cast<std::uint32_t>(std::lround(sum[c] / sum[0]))
                            << (24 - 8 * c);
                }
            }
            scaled.pixels.push_back(argb);
        }
    }
    return scaled;
}

}  // namespace zumetra::tools
