#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace zumetra::storage {

// The file's first limit bytes, all of it when it is shorter: the rest of a longer file is never
// read, so that no file can slow a reader or fill the memory. A symbolic link is followed to a
// regular file; anything else is never opened. Nothing when it cannot be read, and why in
// error (std::errc::no_such_file_or_directory for no file at all).
std::optional<std::string> ReadFileStart(const std::filesystem::path& path, std::size_t limit,
                                         std::error_code& error);

}  // namespace zumetra::storage
