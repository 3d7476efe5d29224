#pragma once

#include <string>

#include "icon.h"

namespace zumetra::tools {

// The icon as a scalable SVG of its own pixels: one path per colour, made of the runs of
// that colour along each row; transparent pixels are left out.
std::string SvgFile(const tk::Icon& icon);

}  // namespace zumetra::tools
