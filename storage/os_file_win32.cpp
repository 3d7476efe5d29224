#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "os_file.h"

namespace zumetra::storage::os {
namespace {

using namespace std::chrono_literals;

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

// A scanner or an editor holding the file for a moment makes Windows refuse it: try again
// with growing pauses for at least three seconds before that counts as a failure.
template <class Attempt>
std::error_code Retried(Attempt attempt) {
    auto start = std::chrono::steady_clock::now();
    auto pause = 20ms;
    for (;;) {
        DWORD error = attempt() ? ERROR_SUCCESS : GetLastError();
        bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                    error == ERROR_LOCK_VIOLATION;
        if (!busy || std::chrono::steady_clock::now() - start >= 3s) {
            return error == ERROR_SUCCESS ? std::error_code{} : ErrorCode(error);
        }
        Sleep(static_cast<DWORD>(pause.count()));
        pause = std::min(pause * 2, std::chrono::milliseconds(500));
    }
}

}  // namespace

WriteFile::~WriteFile() {
    Close();
}

std::error_code WriteFile::CreateNew(const fs::path& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return ErrorCode(GetLastError());
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return {};
}

std::error_code WriteFile::OpenExisting(const fs::path& path) {
    return Retried([&] {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        handle_ = reinterpret_cast<std::intptr_t>(file);
        return file != INVALID_HANDLE_VALUE;
    });
}

// Windows keeps no permission bits in the file; the new file takes the folder's access rules.
std::error_code WriteFile::KeepModeOf(const fs::path&) {
    return {};
}

std::error_code WriteFile::WriteWhole(std::string_view bytes) {
    HANDLE file = Handle(handle_);
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        return ErrorCode(GetLastError());
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        DWORD wrote = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr)) {
            return ErrorCode(GetLastError());
        }
        if (wrote == 0) {
            return std::make_error_code(std::errc::io_error);
        }
        done += wrote;
    }
    if (!SetEndOfFile(file) || !FlushFileBuffers(file)) {
        return ErrorCode(GetLastError());
    }
    return {};
}

std::error_code WriteFile::Close() {
    if (Handle(handle_) == INVALID_HANDLE_VALUE) {
        return {};
    }
    BOOL closed = CloseHandle(Handle(handle_));
    handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
    return closed ? std::error_code{} : ErrorCode(GetLastError());
}

std::error_code RenameOver(const fs::path& from, const fs::path& to) {
    return Retried([&] {
        return MoveFileExW(from.c_str(), to.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    });
}

}  // namespace zumetra::storage::os
