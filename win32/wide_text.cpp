/*
 * Converts UTF-8 to UTF-16 in two passes, one to count the units and one to fill the string.
 */
#include "win32/wide_text.h"

#include "win32/win32_api.h"

namespace zumetra::win32 {

std::wstring Wide(const std::string& text) {
    // MultiByteToWideChar fails on a zero length.
    if (text.empty()) {
        return {};
    }
    int size = static_cast<int>(text.size());
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace zumetra::win32
