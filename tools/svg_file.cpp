/*
 * Turns the pixels into SVG text in two passes: the first cuts each row into one-pixel-high
 * rectangles and appends them to the path text of their ARGB value, the second writes out the
 * gathered paths. Colours that differ only in alpha get separate paths.
 */
#include "svg_file.h"

#include <cstdint>
#include <cstdio>
#include <map>

namespace zumetra::tools {
namespace {

// An opaque colour needs only the fill; otherwise alpha is written as a fraction of 1, so
// 0x80FF0000 gives #FF0000 with an opacity of 0.502.
std::string Fill(std::uint32_t argb) {
    char text[48];
    std::snprintf(text, sizeof text, "fill=\"#%06X\"", argb & 0xFFFFFFu);
    std::string fill = text;
    if (std::uint32_t alpha = argb >> 24; alpha != 0xFF) {
        std::snprintf(text, sizeof text, " fill-opacity=\"%.3f\"", alpha / 255.0);
        fill += text;
    }
    return fill;
}

}  // namespace

std::string SvgFile(const tk::Icon& icon) {
    // Colours in a fixed order, so the same icon always gives the same file.
    std::map<std::uint32_t, std::string> paths;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width;) {
            std::uint32_t argb = icon.pixels[static_cast<std::size_t>(y * icon.width + x)];
            int run = 1;
            while (x + run < icon.width &&
                   icon.pixels[static_cast<std::size_t>(y * icon.width + x + run)] == argb) {
                ++run;
            }
            // Alpha 0 is skipped whatever the colour bits say, but x still moves past the run.
            if (argb >> 24 != 0) {
                // Three equal pixels from x 2 in row 5 give M2 5h3v1h-3z: along the top, down one,
                // back, closed.
                paths[argb] += "M" + std::to_string(x) + " " + std::to_string(y) + "h" +
                               std::to_string(run) + "v1h-" + std::to_string(run) + "z";
            }
            x += run;
        }
    }
    const std::string w = std::to_string(icon.width), h = std::to_string(icon.height);
    // Crisp edges: the squares meet without the seams that smoothing would draw between them.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" +
                      h + "\" viewBox=\"0 0 " + w + " " + h +
                      "\" shape-rendering=\"crispEdges\">\n";
    for (const auto& [argb, path] : paths) {
        svg += "<path " + Fill(argb) + " d=\"" + path + "\"/>\n";
    }
    return svg + "</svg>\n";
}

}  // namespace zumetra::tools
