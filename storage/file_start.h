#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zumetra::storage {

// The file's first limit bytes, all of it when it is shorter: the rest of a longer file is never
// read, so that no file can slow a reader or fill the memory. Nothing when it cannot be opened
// or read.
std::optional<std::string> ReadFileStart(const std::filesystem::path& path, std::size_t limit);

}  // namespace zumetra::storage
