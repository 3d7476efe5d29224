#include <windows.h>

#include <algorithm>
#include <string>

#include "storage/os_file.h"
#include "storage/retry.h"
#include "storage/temporary_file.h"
#include "storage/win32_calls.h"

namespace zumetra::storage::os {
namespace {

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
        return utf8.empty() ? "Windows のエラー " + std::to_string(code) : utf8;
    }
    std::error_condition default_error_condition(int code) const noexcept override {
        return std::system_category().default_error_condition(code);
    }
};

const WindowsErrors& Windows() {
    static const WindowsErrors category;
    return category;
}

std::error_code ErrorCode(DWORD error) {
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        return std::make_error_code(std::errc::file_exists);
    }
    if (error == ERROR_FILE_READ_ONLY) {
        return ReadOnlyFile();
    }
    return {static_cast<int>(error), Windows()};
}

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

bool ReadOnly(const fs::path& path) {
    DWORD attributes = Current().Attributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool Held(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// A scanner or an editor holding the file for a moment makes Windows refuse it. A file
// marked read-only refuses for good, and says so at once.
template <class Attempt>
std::error_code SaveRetried(const fs::path& path, Attempt attempt) {
    DWORD error = Retried<DWORD>(
        [&] {
            DWORD result = attempt() ? ERROR_SUCCESS : GetLastError();
            return result == ERROR_ACCESS_DENIED && ReadOnly(path) ? ERROR_FILE_READ_ONLY : result;
        },
        // ReplaceFileW tells of a held old file by the last three; after the last two, the old
        // file is gone and the next attempt renames the new one into place.
        [](DWORD result) {
            return Held(result) || result == ERROR_ACCESS_DENIED ||
                   result == ERROR_UNABLE_TO_REMOVE_REPLACED ||
                   result == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
                   result == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
        },
        [](unsigned milliseconds) { Current().Pause(milliseconds); });
    return error == ERROR_SUCCESS ? std::error_code{} : ErrorCode(error);
}

// A handle closed by Close, or when it goes however the function it was opened in is left.
class OwnedHandle {
  public:
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { Close(); }
    HANDLE get() const { return handle_; }
    bool open() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Close() {
        if (open()) {
            Current().Close(handle_);
            handle_ = INVALID_HANDLE_VALUE;
        }
    }

  private:
    HANDLE handle_;
};

std::wstring FinalPathOf(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = Current().FinalPath(file, path.data(), static_cast<DWORD>(path.size()));
    if (length >= path.size()) {
        path.resize(length);
        length = Current().FinalPath(file, path.data(), static_cast<DWORD>(path.size()));
    }
    path.resize(length < path.size() ? length : 0);
    return path;
}

bool SamePath(const std::wstring& one, const std::wstring& other) {
    return !one.empty() &&
           CompareStringOrdinal(one.c_str(), static_cast<int>(one.size()), other.c_str(),
                                static_cast<int>(other.size()), TRUE) == CSTR_EQUAL;
}

// Removes a regular file of that very name, never a link or what it leads to. Opened as a
// reparse point, a link is itself; Wine follows a Unix link even then, and its handle leads to
// the target, somewhere else than the name. Both are checked on the handle the file is removed
// through.
void RemoveRegular(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) {
        return;
    }
    std::wstring expected;
    {
        OwnedHandle folder(Current().Create(absolute.parent_path().c_str(), FILE_READ_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
        if (!folder.open()) {
            return;
        }
        expected = FinalPathOf(folder.get());
        folder.Close();
    }
    expected.append(L"\\").append(absolute.filename().native());
    OwnedHandle file(Current().Create(absolute.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT));
    if (!file.open()) {
        return;
    }
    constexpr DWORD kNotRegular =
        FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (Current().AttributeTag(file.get(), &tag) && (tag.FileAttributes & kNotRegular) == 0 &&
        SamePath(FinalPathOf(file.get()), expected)) {
        Current().MarkForDeletion(file.get());
    }
    file.Close();
}

}  // namespace

WriteFile::~WriteFile() {
    Close();
}

// Open and shared with nobody, the temporary file cannot be deleted by another save; this one
// deletes it through its own handle.
std::error_code WriteFile::CreateTemporary(const fs::path& path) {
    HANDLE file = Current().Create(path.c_str(), GENERIC_WRITE | DELETE, 0, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL);
    if (file == INVALID_HANDLE_VALUE) {
        return ErrorCode(GetLastError());
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return {};
}

// Shared for reading only: another ruler's rewrite waits for this one's.
std::error_code WriteFile::OpenRegular(const fs::path& path, std::uintmax_t& length) {
    std::error_code error = SaveRetried(path, [&] {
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

std::error_code WriteFile::LockAgainstOtherSaves() {
    DWORD error = Retried<DWORD>(
        [&] { return Current().LockFarByte(Handle(handle_)) ? ERROR_SUCCESS : GetLastError(); },
        Held, [](unsigned milliseconds) { Current().Pause(milliseconds); });
    return error == ERROR_SUCCESS ? std::error_code{}
           : Held(error)          ? HeldByAnotherProgram()
                                  : ErrorCode(error);
}

// The attributes a user sets and the creation time, which ReplaceFileW is meant to keep but
// under Wine does not; the owner and the access list are left to ReplaceFileW.
std::error_code WriteFile::KeepOwnerAndModeOf(const fs::path& other) {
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

std::error_code WriteFile::WriteAt(std::uintmax_t offset, std::string_view bytes) {
    HANDLE file = Handle(handle_);
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!Current().Seek(file, at)) {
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
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? ReadOnlyFile() : std::error_code{};
}

// ReplaceFileW keeps what the old file was; a file not there yet is renamed into place. The
// old file passes through a backup of a name of ours, made first so that nothing else of that
// name is replaced, and removed after: put back when the new file could not take its place.
// Wine's ReplaceFileW takes only whole paths.
std::error_code MoveOver(WriteFile& file, const fs::path& from, const fs::path& to) {
    if (std::error_code error = file.Close()) {
        return error;
    }
    std::error_code error;
    fs::path replacement = fs::absolute(from, error);
    fs::path replaced = error ? fs::path() : fs::absolute(to, error);
    WriteFile reserved;
    fs::path backup;
    if (!error && Current().Attributes(replaced.c_str()) != INVALID_FILE_ATTRIBUTES) {
        error = CreateTemporaryBeside(replaced, reserved, backup);
        error = error ? error : reserved.Close();
    }
    if (error) {
        return error;
    }
    bool oldInBackup = false;
    error = SaveRetried(to, [&] {
        if (Current().Attributes(replaced.c_str()) == INVALID_FILE_ATTRIBUTES &&
            GetLastError() == ERROR_FILE_NOT_FOUND) {
            // Write-through: the rename is on the disk before the call returns.
            bool moved = Current().Move(replacement.c_str(), replaced.c_str(),
                                        MOVEFILE_WRITE_THROUGH) != FALSE;
            oldInBackup = oldInBackup && !moved;
            return moved;
        }
        if (Current().Replace(replaced.c_str(), replacement.c_str(),
                              backup.empty() ? nullptr : backup.c_str())) {
            return true;
        }
        DWORD failed = GetLastError();
        oldInBackup = failed == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
        SetLastError(failed);
        return false;
    });
    if (oldInBackup) {
        Current().Move(backup.c_str(), replaced.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    if (!backup.empty()) {
        RemoveRegular(backup);
    }
    return error;
}

void Discard(WriteFile& file, const fs::path& temporary) {
    if (Handle(file.handle_) != INVALID_HANDLE_VALUE) {
        Current().MarkForDeletion(Handle(file.handle_));
        file.Close();
    } else {
        RemoveRegular(temporary);
    }
}

unsigned long ProcessId() {
    return GetCurrentProcessId();
}

// A temporary file still open in a save is shared with nobody and cannot be deleted; one whose
// save has closed it for the rename belongs to a process still running.
void RemoveIfAbandoned(const fs::path& temporary, unsigned long maker) {
    if (!Current().ProcessRuns(static_cast<DWORD>(maker))) {
        RemoveRegular(temporary);
    }
}

// Shared with every other program, as a reader should be; refused for a moment by one that
// shares nothing, and waited for as a save waits.
std::error_code ReadStart(const fs::path& path, std::size_t limit, std::string& text) {
    DWORD attributes = Current().Attributes(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? std::make_error_code(std::errc::no_such_file_or_directory)
                   : ErrorCode(error);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        return NotARegularFile();
    }
    DWORD error = Retried<DWORD>(
        [&] {
            OwnedHandle file(Current().Create(
                path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
            if (!file.open()) {
                return GetLastError();
            }
            text.clear();
            char buffer[4096];
            DWORD got = 0;
            DWORD result = ERROR_SUCCESS;
            while (text.size() < limit) {
                DWORD want = static_cast<DWORD>(std::min(sizeof buffer, limit - text.size()));
                if (!Current().Read(file.get(), buffer, want, &got)) {
                    result = GetLastError();
                    break;
                }
                if (got == 0) {
                    break;
                }
                text.append(buffer, got);
            }
            file.Close();
            return result;
        },
        Held, [](unsigned milliseconds) { Current().Pause(milliseconds); });
    return error == ERROR_SUCCESS ? std::error_code{} : ErrorCode(error);
}

Cause CauseOf(const std::error_code& error) {
    if (error.category() != Windows()) {
        return error == std::errc::permission_denied ? Cause::NoPermission : Cause::Other;
    }
    switch (static_cast<DWORD>(error.value())) {
        case ERROR_ACCESS_DENIED:
            return Cause::NoPermission;
        case ERROR_WRITE_PROTECT:
            return Cause::ReadOnly;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return Cause::DiskFull;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
            return Cause::Held;
        default:
            return Cause::Other;
    }
}

}  // namespace zumetra::storage::os
