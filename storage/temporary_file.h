#pragma once

#include <filesystem>
#include <system_error>

#include "storage/os_file.h"

namespace zumetra::storage {

// Creates a temporary file of a fresh name beside target, exclusively so that no other file is
// ever written; its name is told in temporary. Such names are "<file>.<process>.<number>.tmp".
std::error_code CreateTemporaryBeside(const std::filesystem::path& target, os::WriteFile& file,
                                      std::filesystem::path& temporary);

}  // namespace zumetra::storage
