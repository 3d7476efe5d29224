#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace zumetra::storage {

// Replaces the contents of the file with bytes so that neither a crash nor a power loss can
// leave it empty or half-written: the bytes go to a new file created beside it, are flushed to
// the disk and renamed over it, and the rename is flushed too. The old file's permission bits
// stay; a symbolic link stays a link and its target is replaced. Where the directory refuses
// the new file but the file itself may be written, it is written over in place instead. On
// failure the reason is returned and nothing is left behind.
std::error_code WriteDurably(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zumetra::storage
