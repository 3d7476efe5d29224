#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "storage/failure.h"

namespace zumetra::storage {

// Replaces the contents of the file with bytes so that neither a crash nor a power loss can
// leave it empty or half-written: the bytes go to a new file created beside it, are flushed to
// the disk and renamed over it, and the rename is flushed too. The old file's owner and
// permission bits stay (on Windows its attributes, access list and creation time); a symbolic
// link stays a link and its target is replaced. Only a regular file that this user may write
// is replaced: anything else is a failure that leaves it untouched. Temporary files that an
// earlier save was killed before removing go.
//
// Where the directory refuses the new file but the file itself may be written, it is written
// over in place, locked against other saves meanwhile. The bytes are lines, and readers take
// the last of the lines with the same key and read no more than readLimit bytes: a copy of the
// lines goes first where it is the last thing read, in one block of the disk; then the lines go
// to the start, and the file is cut after them. A save stopped at any moment leaves the old
// text or the new.
//
// On failure the reason is returned and nothing is left behind.
std::error_code WriteDurably(const std::filesystem::path& path, std::string_view bytes,
                             std::size_t readLimit = std::numeric_limits<std::size_t>::max());

}  // namespace zumetra::storage
