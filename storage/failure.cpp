/*
 * Gives the program's own failures a std::error_code category, and sorts those and the system's
 * errors into a few causes.
 */
#include "storage/failure.h"

#include <string>

#include "storage/os_file.h"

namespace zumetra::storage {
namespace {

// Starts at 1 because a std::error_code of value 0 counts as success.
enum Reason { kNotARegularFile = 1, kReadOnlyFile, kHeldByAnotherProgram };

class StorageErrors : public std::error_category {
  public:
    const char* name() const noexcept override { return "storage"; }
    std::string message(int reason) const override {
        switch (reason) {
            case kReadOnlyFile:
                return "The file is read-only";
            case kHeldByAnotherProgram:
                return "Another program holds the file";
            default:
                return "Not a regular file";
        }
    }
};

std::error_code Storage(Reason reason) {
    // One instance for all: categories compare by address, so a second one would make equal
    // reasons differ.
    static const StorageErrors category;
    return {reason, category};
}

}  // namespace

std::error_code NotARegularFile() {
    return Storage(kNotARegularFile);
}
std::error_code ReadOnlyFile() {
    return Storage(kReadOnlyFile);
}
std::error_code HeldByAnotherProgram() {
    return Storage(kHeldByAnotherProgram);
}

// The program's own reasons and directories are settled first, since os::CauseOf would answer
// Other for them.
Cause CauseOf(const std::error_code& error) {
    if (error == NotARegularFile() || error == std::errc::is_a_directory) {
        return Cause::NotARegularFile;
    }
    if (error == ReadOnlyFile()) {
        return Cause::ReadOnly;
    }
    if (error == HeldByAnotherProgram()) {
        return Cause::Held;
    }
    return os::CauseOf(error);
}

}  // namespace zumetra::storage
