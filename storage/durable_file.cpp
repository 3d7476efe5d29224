#include "durable_file.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "os_file.h"

namespace zumetra::storage {
namespace {

namespace fs = std::filesystem;
using Name = fs::path::string_type;

// The same bound the systems put on a chain of links.
constexpr int kMaxLinks = 40;

class StorageErrors : public std::error_category {
  public:
    const char* name() const noexcept override { return "storage"; }
    std::string message(int) const override { return "Not a regular file"; }
};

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

bool AllDigits(const Name& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](auto c) { return c >= '0' && c <= '9'; });
}

// Temporary files are named "<file>.<process>.<number>.tmp".
std::optional<unsigned long> MakerOfTemporary(const Name& name, const Name& file) {
    const Name tail = fs::path(".tmp").native();
    if (name.size() <= file.size() + 1 + tail.size() || name.compare(0, file.size(), file) != 0 ||
        name[file.size()] != '.' ||
        name.compare(name.size() - tail.size(), Name::npos, tail) != 0) {
        return std::nullopt;
    }
    Name middle = name.substr(file.size() + 1, name.size() - file.size() - 1 - tail.size());
    auto dot = middle.find('.');
    if (dot == Name::npos || !AllDigits(middle.substr(0, dot)) ||
        !AllDigits(middle.substr(dot + 1)) || dot > 9) {
        return std::nullopt;
    }
    return std::stoul(middle.substr(0, dot));
}

void RemoveAbandonedTemporaries(const fs::path& target) {
    fs::path directory = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const Name file = target.filename().native();
    std::error_code error;
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        if (auto maker = MakerOfTemporary(entry->path().filename().native(), file)) {
            os::RemoveIfAbandoned(entry->path(), *maker);
        }
    }
}

// A fresh name beside the file, created exclusively so that no other file is ever written.
std::error_code CreateTemporaryBeside(const fs::path& target, os::WriteFile& file,
                                      fs::path& temporary) {
    std::random_device random;
    std::error_code error;
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::string suffix = ".";
        suffix.append(std::to_string(os::ProcessId()))
            .append(".")
            .append(std::to_string(random()))
            .append(".tmp");
        temporary = target;
        temporary += suffix;
        error = file.CreateTemporary(temporary);
        if (error != std::errc::file_exists) {
            break;
        }
    }
    return error;
}

// The new lines padded with blank lines over all of the old text a reader would read, in one
// write, so that the file reads as the old settings until that write and as the new ones
// from then on.
std::error_code RewriteInPlace(os::WriteFile& file, std::uintmax_t oldLength,
                               std::string_view bytes, std::size_t readLimit) {
    std::string padded(bytes);
    padded.resize(
        std::max<std::uintmax_t>(bytes.size(), std::min<std::uintmax_t>(oldLength, readLimit)),
        '\n');
    std::error_code error = file.WriteAtStart(padded);
    error = error ? error : file.Flush();
    error = error ? error : file.CutAt(bytes.size());
    error = error ? error : file.Flush();
    std::error_code closed = file.Close();
    return error ? error : closed;
}

}  // namespace

std::error_code NotARegularFile() {
    static const StorageErrors category;
    return {1, category};
}

std::error_code WriteDurably(const fs::path& path, std::string_view bytes, std::size_t readLimit) {
    std::error_code error;
    fs::path target = FinalTarget(path, error);
    if (!error) {
        error = os::Replaceable(target);
    }
    if (error) {
        return error;
    }
    RemoveAbandonedTemporaries(target);
    os::WriteFile file;
    fs::path temporary;
    if (std::error_code refused = CreateTemporaryBeside(target, file, temporary)) {
        // A shared folder may refuse new files yet let this one be written over.
        std::uintmax_t length = 0;
        if (file.OpenRegular(target, length)) {
            return refused;
        }
        return RewriteInPlace(file, length, bytes, readLimit);
    }
    error = file.KeepModeOf(target);
    error = error ? error : file.WriteAtStart(bytes);
    error = error ? error : file.Flush();
    error = error ? error : os::MoveOver(file, temporary, target);
    if (error) {
        os::Discard(file, temporary);
        return error;
    }
    return file.Close();
}

}  // namespace zumetra::storage
