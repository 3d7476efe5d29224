#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "storage/os_file.h"
#include "storage/posix_calls.h"
#include "storage/retry.h"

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

bool SameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Opens the regular file at path, checked by name before it is opened, so that no FIFO or
// device is ever opened (that alone can release a writer waiting on a FIFO, or move a tape),
// and on the descriptor after, so that one swapped in meanwhile is let go unused.
int OpenChecked(const char* path, int access, struct stat& opened, std::error_code& error) {
    struct stat named = {};
    if (Current().Lstat(path, &named) != 0) {
        error = LastError();
        return -1;
    }
    error = KindOf(named);
    if (error) {
        return -1;
    }
    int fd = Current().Open(path, access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        error = LastError();
        return -1;
    }
    if (Current().Fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !SameFile(named, opened)) {
        Current().Close(fd);
        error = NotARegularFile();
        return -1;
    }
    return fd;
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
    std::error_code error;
    struct stat status = {};
    int fd = OpenChecked(path.c_str(), O_WRONLY, status, error);
    if (fd < 0) {
        return error;
    }
    handle_ = fd;
    length = static_cast<std::uintmax_t>(status.st_size);
    return {};
}

// A file system that keeps no locks (some network ones) leaves the file unlocked rather than
// unsaved.
std::error_code WriteFile::LockAgainstOtherSaves() {
    int error = Retried<int>(
        [&] { return Current().Flock(Descriptor(handle_), LOCK_EX | LOCK_NB) == 0 ? 0 : errno; },
        [](int result) { return result == EWOULDBLOCK; },
        [](unsigned milliseconds) { Current().Pause(milliseconds); });
    return error == EWOULDBLOCK ? HeldByAnotherProgram() : std::error_code{};
}

// Saved by root, a user's file stays the user's. A user may give a file only to a group of
// theirs: otherwise the new file keeps its own owner, as any file the user makes does. The
// set-user-ID, set-group-ID and sticky bits are never carried over to it.
std::error_code WriteFile::KeepOwnerAndModeOf(const fs::path& other) {
    struct stat status = {};
    if (Current().Lstat(other.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    Current().Fchown(Descriptor(handle_), status.st_uid, status.st_gid);
    if (Current().Fchmod(Descriptor(handle_), status.st_mode & 0777) != 0) {
        return LastError();
    }
    return {};
}

std::error_code WriteFile::WriteAt(std::uintmax_t offset, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = Current().Pwrite(Descriptor(handle_), bytes.data() + done,
                                         bytes.size() - done, static_cast<off_t>(offset + done));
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

// A file its user may not write is not replaced, though the folder would let a new file take
// its place: it is someone else's, or it was made read-only, which holds for root too, as the
// read-only attribute does on Windows.
std::error_code Replaceable(const fs::path& path) {
    struct stat status = {};
    if (Current().Lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? std::error_code{} : LastError();
    }
    if (std::error_code error = KindOf(status)) {
        return error;
    }
    if ((status.st_mode & 0222) == 0) {
        return ReadOnlyFile();
    }
    return Current().Access(path.c_str(), W_OK) != 0 ? LastError() : std::error_code{};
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
// the directory, or to another PID namespace. The name goes only while it is still the file
// that was checked and locked; removing a name never follows a link.
void RemoveIfAbandoned(const fs::path& temporary, unsigned long) {
    std::error_code error;
    struct stat opened = {};
    int fd = -1;
    for (int access : {O_RDONLY, O_WRONLY}) {
        fd = OpenChecked(temporary.c_str(), access, opened, error);
        if (fd >= 0 || error != std::errc::permission_denied) {
            break;
        }
    }
    if (fd < 0) {
        return;
    }
    struct stat named = {};
    if (Current().Flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        Current().Lstat(temporary.c_str(), &named) == 0 && SameFile(named, opened)) {
        Current().Unlink(temporary.c_str());
    }
    Current().Close(fd);
}

std::error_code ReadStart(const fs::path& path, std::size_t limit, std::string& text) {
    std::error_code error;
    struct stat opened = {};
    int fd = OpenChecked(path.c_str(), O_RDONLY, opened, error);
    if (fd < 0) {
        return error;
    }
    text.clear();
    char buffer[4096];
    while (text.size() < limit) {
        ssize_t got = Current().Read(fd, buffer, std::min(sizeof buffer, limit - text.size()));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            error = got < 0 ? LastError() : std::error_code{};
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    Current().Close(fd);
    return error;
}

Cause CauseOf(const std::error_code& error) {
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return Cause::NoPermission;
    }
    if (error == std::errc::no_space_on_device ||
        error == std::error_code(EDQUOT, std::generic_category())) {
        return Cause::DiskFull;
    }
    if (error == std::errc::read_only_file_system) {
        return Cause::ReadOnly;
    }
    return Cause::Other;
}

}  // namespace zumetra::storage::os
