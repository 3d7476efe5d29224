#pragma once

#include <optional>
#include <string>
#include <system_error>

namespace zumetra::model {

// The settings file "Zumetra.ini" in the current directory. Each call opens, uses and closes
// the file before it returns.

// Whether an ordinary file of that name is there (a directory of that name is not).
bool SettingsFileExists();

// The whole file, or nothing when it cannot be opened for reading (then it counts as absent).
std::optional<std::string> ReadSettingsFile();

// Writes the text to a temporary file beside it and renames that over the old file, so the
// old file is never left half-written. On failure the old file is untouched, the temporary is
// gone, and the reason is returned.
std::error_code WriteSettingsFile(const std::string& text);

}  // namespace zumetra::model
