#pragma once

#include <filesystem>
#include <system_error>

namespace zumetra::storage {

// The file a name stands for: symbolic links are followed, however deep, to the last name,
// which need not exist yet.
std::filesystem::path FinalTarget(std::filesystem::path path, std::error_code& error);

}  // namespace zumetra::storage
