#pragma once

#include "win32/win32_api.h"

namespace zumetra::win32 {

// Libraries loaded at run time come from the system folder only, never from the program's
// folder, the current one or PATH: the program is unpacked anywhere, a downloads folder
// included, where another program may have left a DLL of the same name.

// Restricts the process's default DLL search to the system folder where Windows can (Windows 8,
// or 7 with KB2533623), for whatever loads a library later. Called first thing.
void RestrictLibrarySearch();

// A system library by its file name: the one loaded already, else the system folder's, with
// the libraries it needs from there too. Null when it cannot be loaded.
HMODULE SystemLibrary(const wchar_t* name);

// A function of a system library, or null where this Windows lacks it. Through the generic
// function type, which any function pointer converts to and from without loss.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
    HMODULE module = SystemLibrary(library);
    if (module == nullptr) {
        return nullptr;
    }
    auto generic = reinterpret_cast<void (*)()>(GetProcAddress(module, name));
    return reinterpret_cast<Function>(generic);
}

}  // namespace zumetra::win32
