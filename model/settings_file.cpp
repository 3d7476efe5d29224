/*
 * Checks for, reads and replaces the settings file as raw bytes, leaving their meaning to other
 * code and the safe replacement to WriteDurably.
 */
#include "settings_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "durable_file.h"
#include "settings_text.h"

namespace zumetra::model {
namespace {

namespace fs = std::filesystem;

const fs::path& SettingsPath() {
    static const fs::path path{std::string(kSettingsFileName)};
    return path;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool SettingsFileExists() {
    // Taking an error code keeps the check from throwing; a failed lookup counts as no file.
    std::error_code ignored;
    return fs::is_regular_file(SettingsPath(), ignored);
}

std::optional<std::string> ReadSettingsFile() {
    File file(std::fopen(SettingsPath().string().c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    std::size_t got;
    // The last chunk is cut to the room left, so the text never exceeds kSettingsReadLimit.
    while (text.size() < kSettingsReadLimit &&
           (got = std::fread(buffer, 1, std::min(sizeof buffer, kSettingsReadLimit - text.size()),
                             file.get())) > 0) {
        text.append(buffer, got);
    }
    // fread returns 0 at the end and on an error alike; after an error the partial text is
    // dropped.
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    return text;
}

std::error_code WriteSettingsFile(const std::string& text) {
    return storage::WriteDurably(SettingsPath(), text);
}

}  // namespace zumetra::model
