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

// The file's first kSettingsReadLimit bytes, or nothing when it cannot be read, and then why
// (std::errc::no_such_file_or_directory when it is not there). A file another program holds
// for a moment is waited for a few seconds.
std::optional<std::string> ReadSettingsFile(std::error_code& why);
inline std::optional<std::string> ReadSettingsFile() {
    std::error_code ignored;
    return ReadSettingsFile(ignored);
}

// Replaces the file durably: a power loss or a failure leaves the old file whole or the new
// one, never a mix. The file's owner and permission bits stay and a symbolic link stays a
// link. On failure the reason is returned.
std::error_code WriteSettingsFile(const std::string& text);

// The folder the file is in, for telling the user, in UTF-8.
std::string SettingsFolder();

}  // namespace zumetra::storage
