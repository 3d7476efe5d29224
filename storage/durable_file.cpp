#include "storage/durable_file.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "storage/link_chain.h"
#include "storage/os_file.h"
#include "storage/temporary_file.h"

namespace zumetra::storage {
namespace {

namespace fs = std::filesystem;
using Name = fs::path::string_type;

// A disk writes a sector whole or not at all, even when the power goes; a kill stops a write
// only between pages, which are whole sectors.
constexpr std::uintmax_t kSector = 512;

bool AllDigits(const Name& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](auto c) { return c >= '0' && c <= '9'; });
}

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

// Where the copy of the new lines goes: after every old byte a reader reads, or, in a file
// the reader does not read to its end, at the very end of what it reads; never over the place
// the lines themselves go at the start; and within one sector.
std::optional<std::uintmax_t> PlaceOfCopy(std::uintmax_t oldLength, std::uintmax_t lines,
                                          std::uintmax_t copy, std::uintmax_t readLimit) {
    std::uintmax_t at = std::max(oldLength, lines);
    if (copy <= kSector && at / kSector != (at + copy - 1) / kSector) {
        at = (at / kSector + 1) * kSector;
    }
    if (readLimit < copy) {
        return std::nullopt;
    }
    at = std::min(at, readLimit - copy);  // in the last sector, the limit being whole sectors
    return at >= lines ? std::optional(at) : std::nullopt;
}

// Until the copy is written the file reads as the old settings; from then on as the new ones,
// whose copy comes after anything old that is read, and after the cut as the lines alone.
std::error_code RewriteInPlace(os::WriteFile& file, std::uintmax_t oldLength,
                               std::string_view bytes, std::size_t readLimit) {
    std::string copy(1, '\n');  // a line of its own, whatever came before
    copy.append(bytes);
    std::optional<std::uintmax_t> at = PlaceOfCopy(oldLength, bytes.size(), copy.size(), readLimit);
    if (!at) {
        static_cast<void>(file.Close());
        return std::make_error_code(std::errc::file_too_large);
    }
    std::error_code error = file.LockAgainstOtherSaves();
    error = error ? error : file.WriteAt(*at, copy);
    error = error ? error : file.Flush();
    error = error ? error : file.WriteAt(0, bytes);
    error = error ? error : file.Flush();
    error = error ? error : file.CutAt(bytes.size());
    error = error ? error : file.Flush();
    std::error_code closed = file.Close();
    return error ? error : closed;
}

}  // namespace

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
    error = file.KeepOwnerAndModeOf(target);
    error = error ? error : file.WriteAt(0, bytes);
    error = error ? error : file.Flush();
    error = error ? error : os::MoveOver(file, temporary, target);
    if (error) {
        os::Discard(file, temporary);
        return error;
    }
    return file.Close();
}

}  // namespace zumetra::storage
