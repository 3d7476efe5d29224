#include "win32/system_library.h"

#include <string>

namespace zumetra::win32 {
namespace {

// libloaderapi.h; the flags older headers may lack.
constexpr DWORD kSearchSystem32 = 0x00000800;     // LOAD_LIBRARY_SEARCH_SYSTEM32
constexpr DWORD kAlteredSearchPath = 0x00000008;  // LOAD_WITH_ALTERED_SEARCH_PATH

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

// kernel32 is in every process and loaded from the system folder before any code of ours.
FARPROC Kernel32Function(const char* name) {
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    return kernel32 != nullptr ? GetProcAddress(kernel32, name) : nullptr;
}

// The LOAD_LIBRARY_SEARCH_ flags came with AddDllDirectory: where it is missing,
// LoadLibraryExW refuses them.
bool SearchFlagsKnown() {
    static const bool known = Kernel32Function("AddDllDirectory") != nullptr;
    return known;
}

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

}  // namespace

void RestrictLibrarySearch() {
    auto restrict = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void (*)()>(Kernel32Function("SetDefaultDllDirectories")));
    if (restrict != nullptr) {
        restrict(kSearchSystem32);
    }
}

HMODULE SystemLibrary(const wchar_t* name) {
    if (HMODULE loaded = GetModuleHandleW(name)) {
        return loaded;
    }
    if (SearchFlagsKnown()) {
        return LoadLibraryExW(name, nullptr, kSearchSystem32);
    }
    // By its full path; the libraries it needs are then looked for in its folder first.
    std::wstring folder = SystemFolder();
    if (folder.empty()) {
        return nullptr;
    }
    return LoadLibraryExW((folder + L"\\" + name).c_str(), nullptr, kAlteredSearchPath);
}

}  // namespace zumetra::win32
