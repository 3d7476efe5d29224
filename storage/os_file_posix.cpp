#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "durable_file.h"
#include "os_file.h"
#include "posix_calls.h"

namespace zumetra::storage::os {
namespace {

using posix::Current;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

int Descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

std::error_code KindOf(const struct stat& status) {
    if (S_ISREG(status.st_mode)) {
        return {};
    }
    return S_ISDIR(status.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                   : NotARegularFile();
}

}  // namespace

// A file still open here belongs to a save that has failed already: closing it can tell no
// more, nor can the other closes on the way out of a failure below.
WriteFile::~WriteFile() {
    static_cast<void>(Close());
}

// The temporary file is locked while it is open: another save takes an unlocked one for the
// leftover of a save that was killed. A save that comes to the lock only after another took
// the file for abandoned finds its name gone and makes another.
std::error_code WriteFile::CreateTemporary(const fs::path& path) {
    int fd =
        Current().Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return LastError();
    }
    handle_ = fd;
    struct stat status = {};
    if (Current().Flock(fd, LOCK_EX | LOCK_NB) != 0 || Current().Fstat(fd, &status) != 0 ||
        status.st_nlink == 0) {
        static_cast<void>(Close());
        return std::make_error_code(std::errc::file_exists);
    }
    return {};
}

std::error_code WriteFile::OpenRegular(const fs::path& path, std::uintmax_t& length) {
    int fd = Current().Open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        return LastError();
    }
    handle_ = fd;
    struct stat status = {};
    std::error_code error = Current().Fstat(fd, &status) != 0 ? LastError() : KindOf(status);
    if (error) {
        static_cast<void>(Close());
        return error;
    }
    length = static_cast<std::uintmax_t>(status.st_size);
    return {};
}

std::error_code WriteFile::KeepModeOf(const fs::path& other) {
    struct stat status = {};
    if (Current().Lstat(other.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    if (Current().Fchmod(Descriptor(handle_), status.st_mode & 07777) != 0) {
        return LastError();
    }
    return {};
}

std::error_code WriteFile::WriteAtStart(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = Current().Pwrite(Descriptor(handle_), bytes.data() + done,
                                         bytes.size() - done, static_cast<off_t>(done));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return wrote < 0 ? LastError() : std::make_error_code(std::errc::io_error);
        }
        done += static_cast<std::size_t>(wrote);
    }
    return {};
}

std::error_code WriteFile::Flush() {
    return Current().Fsync(Descriptor(handle_)) != 0 ? LastError() : std::error_code{};
}

std::error_code WriteFile::CutAt(std::uintmax_t length) {
    return Current().Ftruncate(Descriptor(handle_), static_cast<off_t>(length)) != 0
               ? LastError()
               : std::error_code{};
}

std::error_code WriteFile::Close() {
    if (handle_ < 0) {
        return {};
    }
    // Some file systems (NFS) report a failed write only here.
    int result = Current().Close(Descriptor(handle_));
    handle_ = -1;
    return result != 0 ? LastError() : std::error_code{};
}

std::error_code Replaceable(const fs::path& path) {
    struct stat status = {};
    if (Current().Lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? std::error_code{} : LastError();
    }
    return KindOf(status);
}

// The temporary file stays open, and so locked, until it has its new name.
std::error_code MoveOver(WriteFile&, const fs::path& from, const fs::path& to) {
    if (Current().Rename(from.c_str(), to.c_str()) != 0) {
        return LastError();
    }
    // The new name lives in the directory: flush it too, or a power loss can bring back the
    // old file or none. The file is in place by now, so a directory that cannot be flushed
    // (some file systems refuse it) does not make the save a failure.
    fs::path directory = to.parent_path().empty() ? fs::path(".") : to.parent_path();
    int fd = Current().Open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
        Current().Fsync(fd);
        Current().Close(fd);
    }
    return {};
}

// Removed while still locked, so that no other save can take the name for its own meanwhile.
void Discard(WriteFile& file, const fs::path& temporary) {
    if (file.handle_ >= 0) {
        Current().Unlink(temporary.c_str());
    }
    static_cast<void>(file.Close());
}

unsigned long ProcessId() {
    return static_cast<unsigned long>(::getpid());
}

// The lock, not the process id, tells: a process id means nothing to another machine sharing
// the directory, or to another PID namespace.
void RemoveIfAbandoned(const fs::path& temporary, unsigned long) {
    int fd = -1;
    for (int access : {O_RDONLY, O_WRONLY}) {
        fd = Current().Open(temporary.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
        if (fd >= 0) {
            break;
        }
    }
    if (fd < 0) {
        return;
    }
    struct stat opened = {};
    struct stat named = {};
    if (Current().Flock(fd, LOCK_EX | LOCK_NB) == 0 && Current().Fstat(fd, &opened) == 0 &&
        S_ISREG(opened.st_mode) && Current().Lstat(temporary.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
        Current().Unlink(temporary.c_str());
    }
    Current().Close(fd);
}

}  // namespace zumetra::storage::os
