#pragma once

#include <system_error>

namespace zumetra::storage {

// The reasons of this program's own, for what the system has no word for.
// A name that is there but is no regular file (a device, a FIFO, a socket).
std::error_code NotARegularFile();
// A file its user may read but not write: it is not replaced, even where the folder would let
// a new file take its place.
std::error_code ReadOnlyFile();
// Another program (another ruler) kept the file to itself longer than a save waits.
std::error_code HeldByAnotherProgram();

// What a failure comes down to, for telling the user in the interface's own words.
enum class Cause { ReadOnly, NoPermission, DiskFull, NotARegularFile, Held, Other };
Cause CauseOf(const std::error_code& error);

}  // namespace zumetra::storage
