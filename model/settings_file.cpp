#include "settings_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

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

std::error_code LastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

fs::path TemporaryPath() {
    std::random_device random;
    return fs::path(std::string(kSettingsFileName) + "." + std::to_string(random()) + ".tmp");
}

std::error_code WriteWhole(const fs::path& path, const std::string& text) {
    errno = 0;
    std::FILE* raw = std::fopen(path.string().c_str(), "wb");
    if (raw == nullptr) {
        return LastError();
    }
    File file(raw);
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() ||
        std::fflush(file.get()) != 0) {
        return LastError();
    }
    errno = 0;
    if (std::fclose(file.release()) != 0) {
        return LastError();
    }
    return {};
}

}  // namespace

bool SettingsFileExists() {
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
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, got);
    }
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    return text;
}

std::error_code WriteSettingsFile(const std::string& text) {
    fs::path temporary = TemporaryPath();
    std::error_code error = WriteWhole(temporary, text);
    if (!error) {
        fs::rename(temporary, SettingsPath(), error);
    }
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return error;
}

}  // namespace zumetra::model
