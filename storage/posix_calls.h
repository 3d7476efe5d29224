#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

#include "storage/call_table.h"

// The system calls a save makes on POSIX systems, behind one table so that a test can stand in
// for the system: see the order of the calls, fail one, or stop the save between two of them.
namespace zumetra::storage::posix {

// Each call is the system's own unless a table derived from this one overrides it.
class Calls {
  public:
    virtual ~Calls() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual int Close(int fd);
    virtual int Lstat(const char* path, struct stat* status);
    virtual int Fstat(int fd, struct stat* status);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fchown(int fd, uid_t owner, gid_t group);
    // Whether this process, by its effective ids, may access the file so (faccessat).
    virtual int Access(const char* path, int mode);
    virtual int Flock(int fd, int operation);
    virtual ssize_t Read(int fd, void* bytes, std::size_t count);
    virtual ssize_t Pwrite(int fd, const void* bytes, std::size_t count, off_t offset);
    virtual int Fsync(int fd);
    virtual int Ftruncate(int fd, off_t length);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
    virtual void Pause(unsigned milliseconds);
};

// The table in use.
inline Calls& Current() {
    return *TableInUse<Calls>();
}

using UsingCalls = UsingTable<Calls>;

}  // namespace zumetra::storage::posix
