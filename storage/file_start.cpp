#include "file_start.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace zumetra::storage {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::optional<std::string> ReadFileStart(const std::filesystem::path& path, std::size_t limit) {
    File file(std::fopen(path.string().c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    std::size_t got;
    while (text.size() < limit &&
           (got = std::fread(buffer, 1, std::min(sizeof buffer, limit - text.size()), file.get())) >
               0) {
        text.append(buffer, got);
    }
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    return text;
}

}  // namespace zumetra::storage
