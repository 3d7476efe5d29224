/*
 * Binds the settings file's name and size limit to the general reader and durable writer; the path
 * is relative, so it follows the process's current directory.
 */
#include "storage/settings_file.h"

#include <filesystem>

#include "storage/durable_file.h"
#include "storage/file_start.h"

namespace zumetra::storage {
namespace {

namespace fs = std::filesystem;

const fs::path& SettingsPath() {
    static const fs::path path{std::string(kSettingsFileName)};
    return path;
}

}  // namespace

bool SettingsFileExists() {
    std::error_code ignored;
    // An error while looking, as for a missing file, gives false rather than an exception.
    return fs::is_regular_file(SettingsPath(), ignored);
}

std::optional<std::string> ReadSettingsFile(std::error_code& why) {
    return ReadFileStart(SettingsPath(), kSettingsReadLimit, why);
}

std::error_code WriteSettingsFile(const std::string& text) {
    return WriteDurably(SettingsPath(), text, kSettingsReadLimit);
}

std::string SettingsFolder() {
    std::error_code error;
    std::u8string folder = fs::current_path(error).u8string();
    // Copies the UTF-8 bytes unchanged from char8_t to char.
    return error ? std::string(".") : std::string(folder.begin(), folder.end());
}

}  // namespace zumetra::storage
