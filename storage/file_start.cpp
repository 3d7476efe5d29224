/*
 * Resolves links before reading, and drops partly read text on failure.
 */
#include "storage/file_start.h"

#include "storage/link_chain.h"
#include "storage/os_file.h"

namespace zumetra::storage {

std::optional<std::string> ReadFileStart(const std::filesystem::path& path, std::size_t limit,
                                         std::error_code& error) {
    // FinalTarget sets error only when it fails, so a code left by the caller would pass for a
    // failure.
    error.clear();
    std::filesystem::path target = FinalTarget(path, error);
    std::string text;
    if (!error) {
        error = os::ReadStart(target, limit, text);
    }
    if (error) {
        return std::nullopt;
    }
    return text;
}

}  // namespace zumetra::storage
