#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os_file.h"

namespace zumetra::storage::os {
namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

int Descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

}  // namespace

WriteFile::~WriteFile() {
    Close();
}

std::error_code WriteFile::CreateNew(const fs::path& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return LastError();
    }
    handle_ = fd;
    return {};
}

std::error_code WriteFile::OpenExisting(const fs::path& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return LastError();
    }
    handle_ = fd;
    return {};
}

std::error_code WriteFile::KeepModeOf(const fs::path& other) {
    struct stat status {};
    if (::stat(other.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    if (::fchmod(Descriptor(handle_), status.st_mode & 07777) != 0) {
        return LastError();
    }
    return {};
}

std::error_code WriteFile::WriteWhole(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = ::pwrite(Descriptor(handle_), bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(done));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return wrote < 0 ? LastError() : std::make_error_code(std::errc::io_error);
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (::ftruncate(Descriptor(handle_), static_cast<off_t>(bytes.size())) != 0 ||
        ::fsync(Descriptor(handle_)) != 0) {
        return LastError();
    }
    return {};
}

std::error_code WriteFile::Close() {
    if (handle_ < 0) {
        return {};
    }
    // Some file systems (NFS) report a failed write only here.
    int result = ::close(Descriptor(handle_));
    handle_ = -1;
    return result != 0 ? LastError() : std::error_code{};
}

std::error_code RenameOver(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return LastError();
    }
    // The new name lives in the directory: flush it too, or a power loss can bring back the
    // old file or none. The file is in place by now, so a directory that cannot be flushed
    // (some file systems refuse it) does not make the save a failure.
    fs::path directory = to.parent_path().empty() ? fs::path(".") : to.parent_path();
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return {};
}

}  // namespace zumetra::storage::os
