#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

// What the operating system offers a durable save: one implementation for POSIX systems,
// one for Windows.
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
    // refused without a byte written, and a FIFO without waiting for its other end.
    std::error_code OpenRegular(const fs::path& path, std::uintmax_t& length);
    // Gives the file the permission bits of another one, when that exists.
    std::error_code KeepModeOf(const fs::path& other);
    // Writes the bytes from the start of the file.
    std::error_code WriteAtStart(std::string_view bytes);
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

// Nothing when no file of that name exists or it is a regular file that may be replaced; else
// why it may not.
std::error_code Replaceable(const fs::path& path);

// Puts the temporary file from, written and flushed, in place of to, and makes that durable.
// What to was keeps its permissions and, on Windows, its attributes and creation time. The
// file may be closed by it.
std::error_code MoveOver(WriteFile& file, const fs::path& from, const fs::path& to);

// Closes and removes the temporary file of a save that failed.
void Discard(WriteFile& file, const fs::path& temporary);

// This process, named in its temporary files.
unsigned long ProcessId();

// Removes a temporary file that process maker left, unless that save still runs.
void RemoveIfAbandoned(const fs::path& temporary, unsigned long maker);

}  // namespace zumetra::storage::os
