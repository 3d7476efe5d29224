/*
 * Ties the general read and durable-write helpers to one relative file name and one shared size
 * limit.
 */
#include "settings_file.h"

#include <filesystem>

#include "durable_file.h"
#include "file_start.h"

namespace zumetra::storage {
namespace {

namespace fs = std::filesystem;

const fs::path& SettingsPath() {
    static const fs::path path{std::string(kSettingsFileName)};
    return path;
}

}  // namespace

bool SettingsFileExists() {
    // A failed lookup also gives false.
    std::error_code ignored;
    return fs::is_regular_file(SettingsPath(), ignored);
}

std::optional<std::string> ReadSettingsFile() {
    return ReadFileStart(SettingsPath(), kSettingsReadLimit);
}

// The limit caps the padding of an in-place rewrite; longer text is still written whole.
std::error_code WriteSettingsFile(const std::string& text) {
    return WriteDurably(SettingsPath(), text, kSettingsReadLimit);
}

}  // namespace zumetra::storage
