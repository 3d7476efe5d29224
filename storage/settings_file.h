#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace zumetra::storage {

inline constexpr std::string_view kSettingsFileName = "Zumetra.ini";

// The settings file "Zumetra.ini" in the current directory. Each call opens, uses and closes
// the file before it returns.

// Whether an ordinary file of that name is there (a directory of that name is not).
bool SettingsFileExists();

// No settings file is longer; the rest of a longer one is never read, so no file can slow
// the start or fill the memory.
inline constexpr std::size_t kSettingsReadLimit = 1 << 20;

// The file's first kSettingsReadLimit bytes, or nothing when it cannot be opened for reading
// (then it counts as absent).
std::optional<std::string> ReadSettingsFile();

// Replaces the file durably: a power loss or a failure leaves the old file whole or the new
// one, never a mix. The file's permission bits stay and a symbolic link stays a link. On
// failure the reason is returned.
std::error_code WriteSettingsFile(const std::string& text);

}  // namespace zumetra::storage
