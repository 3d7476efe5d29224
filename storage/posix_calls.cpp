/*
 * Hands each call straight to the system, with nothing retried or translated, so the caller gets
 * the return value and errno as the system left them.
 */
#include "storage/posix_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace zumetra::storage::posix {
int Calls::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
int Calls::Close(int fd) {
    return ::close(fd);
}
int Calls::Lstat(const char* path, struct stat* status) {
    return ::lstat(path, status);
}
int Calls::Fstat(int fd, struct stat* status) {
    return ::fstat(fd, status);
}
int Calls::Fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
int Calls::Fchown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}
int Calls::Access(const char* path, int mode) {
    // AT_EACCESS checks the effective ids, where plain access() would check the real ones;
    // AT_FDCWD resolves a relative path from the current directory.
    return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS);
}
int Calls::Flock(int fd, int operation) {
    return ::flock(fd, operation);
}
ssize_t Calls::Read(int fd, void* bytes, std::size_t count) {
    return ::read(fd, bytes, count);
}
ssize_t Calls::Pwrite(int fd, const void* bytes, std::size_t count, off_t offset) {
    // Leaves the file position alone and may write less than count: if 300 of 1000 bytes go at
    // offset 0, the caller continues at offset 300.
    return ::pwrite(fd, bytes, count, offset);
}
int Calls::Fsync(int fd) {
    return ::fsync(fd);
}
int Calls::Ftruncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}
int Calls::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int Calls::Unlink(const char* path) {
    return ::unlink(path);
}
void Calls::Pause(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace zumetra::storage::posix
