#include "durable_file.h"

#include <random>
#include <string>

#include "os_file.h"

namespace zumetra::storage {
namespace {

namespace fs = std::filesystem;

// The same bound the systems put on a chain of links.
constexpr int kMaxLinks = 40;

// The file a name stands for: symbolic links are followed, however deep, to the last name,
// which need not exist yet.
fs::path FinalTarget(fs::path path, std::error_code& error) {
    for (int links = 0; links < kMaxLinks; ++links) {
        std::error_code ignored;
        if (!fs::is_symlink(path, ignored)) {
            return path;
        }
        fs::path target = fs::read_symlink(path, error);
        if (error) {
            return {};
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return {};
}

// A fresh name beside the file, created exclusively so that no other file is ever written.
std::error_code CreateTemporaryBeside(const fs::path& target, os::WriteFile& file,
                                      fs::path& temporary) {
    std::random_device random;
    std::error_code error;
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::string suffix = ".";
        suffix.append(std::to_string(random())).append(".tmp");
        temporary = target;
        temporary += suffix;
        error = file.CreateNew(temporary);
        if (error != std::errc::file_exists) {
            break;
        }
    }
    return error;
}

std::error_code WriteAndClose(os::WriteFile& file, std::string_view bytes) {
    std::error_code error = file.WriteWhole(bytes);
    std::error_code closed = file.Close();
    return error ? error : closed;
}

}  // namespace

std::error_code WriteDurably(const fs::path& path, std::string_view bytes) {
    std::error_code error;
    fs::path target = FinalTarget(path, error);
    if (error) {
        return error;
    }
    os::WriteFile file;
    fs::path temporary;
    if (std::error_code refused = CreateTemporaryBeside(target, file, temporary)) {
        // A shared folder may refuse new files yet let this one be written over.
        std::error_code ignored;
        if (!fs::is_regular_file(target, ignored) || file.OpenExisting(target)) {
            return refused;
        }
        return WriteAndClose(file, bytes);
    }
    error = file.KeepModeOf(target);
    error = error ? error : WriteAndClose(file, bytes);
    if (!error) {
        error = os::RenameOver(temporary, target);
    }
    if (error) {
        file.Close();
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return error;
}

}  // namespace zumetra::storage
