#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "durable_file.h"
#include "os_file.h"
#include "win32_calls.h"

namespace zumetra::storage::os {
namespace {

using namespace std::chrono_literals;
using win32::Current;

// The system's own words for an error, in the user's language and, like every text of the
// program, in UTF-8.
class WindowsErrors : public std::error_category {
  public:
    const char* name() const noexcept override { return "windows"; }
    std::string message(int code) const override {
        wchar_t* text = nullptr;
        DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, static_cast<DWORD>(code), 0,
                                      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n')) {
            --length;
        }
        std::string utf8;
        if (length > 0) {
            int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                           nullptr, nullptr);
            utf8.resize(static_cast<std::size_t>(size));
            WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size,
                                nullptr, nullptr);
        }
        LocalFree(text);
        return utf8.empty() ? "error " + std::to_string(code) : utf8;
    }
    std::error_condition default_error_condition(int code) const noexcept override {
        return std::system_category().default_error_condition(code);
    }
};

std::error_code ErrorCode(DWORD error) {
    static const WindowsErrors category;
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        return std::make_error_code(std::errc::file_exists);
    }
    return {static_cast<int>(error), category};
}

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

bool ReadOnly(const fs::path& path) {
    DWORD attributes = Current().Attributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// A scanner or an editor holding the file for a moment makes Windows refuse it: try again
// with growing pauses for at least three seconds before that counts as a failure. A file
// marked read-only refuses for good, and says so at once.
template <class Attempt>
std::error_code Retried(const fs::path& path, Attempt attempt) {
    auto start = std::chrono::steady_clock::now();
    auto pause = 20ms;
    for (;;) {
        DWORD error = attempt() ? ERROR_SUCCESS : GetLastError();
        if (error == ERROR_ACCESS_DENIED && ReadOnly(path)) {
            return ErrorCode(ERROR_FILE_READ_ONLY);
        }
        // ReplaceFileW tells of a held old file by the last two; after the last, the old file
        // is gone and the next attempt renames the new one into place.
        bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                    error == ERROR_LOCK_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED ||
                    error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
        if (!busy || std::chrono::steady_clock::now() - start >= 3s) {
            return error == ERROR_SUCCESS ? std::error_code{} : ErrorCode(error);
        }
        Current().Pause(static_cast<DWORD>(pause.count()));
        pause = std::min(pause * 2, std::chrono::milliseconds(500));
    }
}

}  // namespace

WriteFile::~WriteFile() {
    Close();
}

// Open and shared with nobody, the temporary file cannot be deleted by another save.
std::error_code WriteFile::CreateTemporary(const fs::path& path) {
    HANDLE file =
        Current().Create(path.c_str(), GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    if (file == INVALID_HANDLE_VALUE) {
        return ErrorCode(GetLastError());
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return {};
}

std::error_code WriteFile::OpenRegular(const fs::path& path, std::uintmax_t& length) {
    std::error_code error = Retried(path, [&] {
        HANDLE file = Current().Create(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL);
        handle_ = reinterpret_cast<std::intptr_t>(file);
        return file != INVALID_HANDLE_VALUE;
    });
    LARGE_INTEGER size{};
    if (!error && !Current().Size(Handle(handle_), &size)) {
        error = ErrorCode(GetLastError());
        Close();
    }
    length = error ? 0 : static_cast<std::uintmax_t>(size.QuadPart);
    return error;
}

// The attributes a user sets and the creation time, which ReplaceFileW is meant to keep but
// under Wine does not; the access list is left to ReplaceFileW.
std::error_code WriteFile::KeepModeOf(const fs::path& other) {
    WIN32_FILE_ATTRIBUTE_DATA old{};
    if (!Current().AttributesAndTimes(other.c_str(), &old)) {
        return {};
    }
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic{};  // times of zero stay as they are
    basic.CreationTime.LowPart = old.ftCreationTime.dwLowDateTime;
    basic.CreationTime.HighPart = static_cast<LONG>(old.ftCreationTime.dwHighDateTime);
    basic.FileAttributes =
        (old.dwFileAttributes & kKept) != 0 ? old.dwFileAttributes & kKept : FILE_ATTRIBUTE_NORMAL;
    if (!Current().SetAttributesAndTimes(Handle(handle_), &basic)) {
        return ErrorCode(GetLastError());
    }
    return {};
}

std::error_code WriteFile::WriteAtStart(std::string_view bytes) {
    HANDLE file = Handle(handle_);
    if (!Current().Seek(file, LARGE_INTEGER{})) {
        return ErrorCode(GetLastError());
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        DWORD wrote = 0;
        if (!Current().Write(file, bytes.data() + done, chunk, &wrote)) {
            return ErrorCode(GetLastError());
        }
        if (wrote == 0) {
            return std::make_error_code(std::errc::io_error);
        }
        done += wrote;
    }
    return {};
}

std::error_code WriteFile::Flush() {
    return Current().Flush(Handle(handle_)) ? std::error_code{} : ErrorCode(GetLastError());
}

std::error_code WriteFile::CutAt(std::uintmax_t length) {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(length);
    if (!Current().Seek(Handle(handle_), end) || !Current().SetEnd(Handle(handle_))) {
        return ErrorCode(GetLastError());
    }
    return {};
}

std::error_code WriteFile::Close() {
    if (Handle(handle_) == INVALID_HANDLE_VALUE) {
        return {};
    }
    BOOL closed = Current().Close(Handle(handle_));
    handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
    return closed ? std::error_code{} : ErrorCode(GetLastError());
}

std::error_code Replaceable(const fs::path& path) {
    DWORD attributes = Current().Attributes(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? std::error_code{} : ErrorCode(error);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        return NotARegularFile();
    }
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? ErrorCode(ERROR_FILE_READ_ONLY)
                                                       : std::error_code{};
}

// ReplaceFileW keeps what the old file was; a file not there yet is renamed into place. Wine's
// ReplaceFileW takes only whole paths.
std::error_code MoveOver(WriteFile& file, const fs::path& from, const fs::path& to) {
    if (std::error_code error = file.Close()) {
        return error;
    }
    std::error_code error;
    fs::path replacement = fs::absolute(from, error);
    fs::path replaced = error ? fs::path() : fs::absolute(to, error);
    if (error) {
        return error;
    }
    return Retried(to, [&] {
        if (Current().Attributes(replaced.c_str()) == INVALID_FILE_ATTRIBUTES &&
            GetLastError() == ERROR_FILE_NOT_FOUND) {
            // Write-through: the rename is on the disk before the call returns.
            return Current().Move(replacement.c_str(), replaced.c_str(), MOVEFILE_WRITE_THROUGH) !=
                   FALSE;
        }
        return Current().Replace(replaced.c_str(), replacement.c_str()) != FALSE;
    });
}

void Discard(WriteFile& file, const fs::path& temporary) {
    file.Close();
    Current().Delete(temporary.c_str());
}

unsigned long ProcessId() {
    return GetCurrentProcessId();
}

// A temporary file still open in a save is shared with nobody and cannot be deleted; one whose
// save has closed it for the rename belongs to a process still running.
void RemoveIfAbandoned(const fs::path& temporary, unsigned long maker) {
    if (!Current().ProcessRuns(static_cast<DWORD>(maker))) {
        Current().Delete(temporary.c_str());
    }
}

}  // namespace zumetra::storage::os
