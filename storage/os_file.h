#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "storage/failure.h"

// What the operating system offers a durable save and a careful reader: one implementation
// for POSIX systems, one for Windows.
namespace zumetra::storage::os {

namespace fs = std::filesystem;

// A file open for writing, closed when it goes.
class WriteFile {
  public:
    WriteFile() = default;
    WriteFile(const WriteFile&) = delete;
    WriteFile& operator=(const WriteFile&) = delete;
    ~WriteFile();

    // Creates a temporary file that must not exist yet (std::errc::file_exists when it does),
    // marked as one of a running save for as long as it is open.
    std::error_code CreateTemporary(const fs::path& path);
    // Opens an existing regular file to write over it and tells its length; anything else is
    // refused without being opened, and a name swapped for something else meanwhile is let go
    // unwritten.
    std::error_code OpenRegular(const fs::path& path, std::uintmax_t& length);
    // Keeps every other save of ours off the file opened by OpenRegular until it is closed.
    // Waits for one a few seconds at most, then gives up.
    std::error_code LockAgainstOtherSaves();
    // Gives the temporary file the owner and the permission bits of another one, when that
    // exists (on Windows its attributes and creation time).
    std::error_code KeepOwnerAndModeOf(const fs::path& other);
    // Writes the bytes at that offset of the file.
    std::error_code WriteAt(std::uintmax_t offset, std::string_view bytes);
    // Makes what was written reach the disk.
    std::error_code Flush();
    // Cuts the file after its first length bytes.
    std::error_code CutAt(std::uintmax_t length);
    std::error_code Close();

  private:
    friend std::error_code MoveOver(WriteFile&, const fs::path&, const fs::path&);
    friend void Discard(WriteFile&, const fs::path&);
    std::intptr_t handle_ = -1;
};

// Nothing when no file of that name exists or it is a regular file this user may replace;
// else why it may not.
std::error_code Replaceable(const fs::path& path);

// Puts the temporary file from, written and flushed, in place of to, and makes that durable.
// What to was keeps its permissions and, on Windows, its attributes and creation time. The
// file may be closed by it.
std::error_code MoveOver(WriteFile& file, const fs::path& from, const fs::path& to);

// Closes and removes the temporary file of a save that failed.
void Discard(WriteFile& file, const fs::path& temporary);

// This process, named in its temporary files.
unsigned long ProcessId();

// Removes a temporary file that process maker left, unless that save still runs. Only a
// regular file of that very name goes: never a link, or what a link leads to.
void RemoveIfAbandoned(const fs::path& temporary, unsigned long maker);

// Reads the first limit bytes of a regular file into text. A name that is no regular file is
// not opened at all. A file held by another program for a moment is waited for a few seconds.
// std::errc::no_such_file_or_directory when there is none.
std::error_code ReadStart(const fs::path& path, std::size_t limit, std::string& text);

// What this system's own error comes down to.
Cause CauseOf(const std::error_code& error);

}  // namespace zumetra::storage::os
