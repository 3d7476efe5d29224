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

    // Creates a file that must not exist yet; std::errc::file_exists when it does.
    std::error_code CreateNew(const fs::path& path);
    // Opens an existing file to write over it.
    std::error_code OpenExisting(const fs::path& path);
    // Gives the file the permission bits of another one, when that exists.
    std::error_code KeepModeOf(const fs::path& other);
    // Writes bytes from the start, cuts the file after them and flushes it to the disk.
    std::error_code WriteWhole(std::string_view bytes);
    std::error_code Close();

  private:
    std::intptr_t handle_ = -1;
};

// Renames from over to, replacing it, and makes the rename itself durable.
std::error_code RenameOver(const fs::path& from, const fs::path& to);

}  // namespace zumetra::storage::os
