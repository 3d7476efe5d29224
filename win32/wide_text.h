#pragma once

#include <string>

namespace zumetra::win32 {

// Our texts are UTF-8; Windows' wide calls take UTF-16.
std::wstring Wide(const std::string& text);

}  // namespace zumetra::win32
