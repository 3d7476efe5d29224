#include "file_start.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zumetra::storage {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A FIFO, a device or a socket of that name counts as no file: it is opened without waiting
// for a writer at the other end, and then let go.
File OpenRegular(const std::filesystem::path& path) {
#ifdef _WIN32
    return File(std::fopen(path.string().c_str(), "rb"));
#else
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status = {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    File file(fd >= 0 ? ::fdopen(fd, "rb") : nullptr);
    if (fd >= 0 && !file) {
        ::close(fd);
    }
    return file;
#endif
}

}  // namespace

std::optional<std::string> ReadFileStart(const std::filesystem::path& path, std::size_t limit) {
    File file = OpenRegular(path);
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    // A short read is the end or an error: the stream is not read again after either.
    while (text.size() < limit) {
        std::size_t asked = std::min(sizeof buffer, limit - text.size());
        std::size_t got = std::fread(buffer, 1, asked, file.get());
        text.append(buffer, got);
        if (got < asked) {
            break;
        }
    }
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    return text;
}

}  // namespace zumetra::storage
