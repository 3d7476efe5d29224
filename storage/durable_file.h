#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

namespace zumetra::storage {

// Replaces the contents of the file with bytes so that neither a crash nor a power loss can
// leave it empty or half-written: the bytes go to a new file created beside it, are flushed to
// the disk and renamed over it, and the rename is flushed too. The old file's permission bits
// stay (on Windows its attributes, access list and creation time); a symbolic link stays a
// link and its target is replaced. Only a regular file is replaced: a link to anything else,
// or a name that is not a regular file, is a failure that leaves it untouched. Temporary files
// that an earlier save was killed before removing go.
//
// Where the directory refuses the new file but the file itself may be written, it is written
// over in place: the bytes, which are lines, padded with blank lines over the old text, then
// cut to length, so that a save stopped at any moment leaves the old text or the new. Readers
// skip blank lines and read no more than readLimit bytes, so the padding goes no further.
//
// On failure the reason is returned and nothing is left behind.
std::error_code WriteDurably(const std::filesystem::path& path, std::string_view bytes,
                             std::size_t readLimit = std::numeric_limits<std::size_t>::max());

// The reason given for a name that is there but is no regular file (a device, a FIFO, a
// socket).
std::error_code NotARegularFile();

}  // namespace zumetra::storage
