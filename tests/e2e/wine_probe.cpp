// What the Wine tests ask Windows itself:
//   wine_probe.exe load NAME       loads the library by its bare name, as a careless program
//                                  would; exits 0 if it loaded
//   wine_probe.exe restricted NAME the same after the program's own restriction of the search
//   wine_probe.exe topmost TITLE   exits 0 if the window of that title lies above every other
//                                  shown window of its class in Windows' own stacking order;
//                                  else prints the title of the one above it
//   wine_probe.exe settings        tells every top-level window that a system setting changed,
//                                  after which the ruler asks each monitor's DPI again
//   wine_probe.exe client TITLE    prints "X Y WIDTH HEIGHT" of the client area of the window
//                                  of that title, in screen pixels
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "win32/system_library.h"

namespace {

// Of the shown windows of the class of the one given, the first in the stacking order, top first.
HWND FirstOfItsClass(HWND window) {
    wchar_t wanted[256] = {}, name[256] = {};
    GetClassNameW(window, wanted, 256);
    for (HWND other = GetTopWindow(nullptr); other != nullptr;
         other = GetWindow(other, GW_HWNDNEXT)) {
        if (IsWindowVisible(other) && GetClassNameW(other, name, 256) > 0 &&
            std::wcscmp(name, wanted) == 0) {
            return other;
        }
    }
    return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], L"load") == 0) {
        return LoadLibraryW(argv[2]) != nullptr ? 0 : 1;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"restricted") == 0) {
        zumetra::win32::RestrictLibrarySearch();
        return LoadLibraryW(argv[2]) != nullptr ? 0 : 1;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"topmost") == 0) {
        HWND window = FindWindowW(nullptr, argv[2]);
        if (window == nullptr) {
            return 1;
        }
        HWND first = FirstOfItsClass(window);
        if (first == window) {
            return 0;
        }
        wchar_t title[256] = {};
        GetWindowTextW(first, title, 256);
        std::printf("above it: \"%ls\"\n", title);
        return 1;
    }
    if (argc == 2 && std::wcscmp(argv[1], L"settings") == 0) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0, SMTO_ABORTIFHUNG, 5000,
                            &result);
        return 0;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"client") == 0) {
        // Pixels as they are, not scaled for a program that knows no DPI.
        SetProcessDPIAware();
        HWND window = FindWindowW(nullptr, argv[2]);
        RECT client{};
        POINT corner{0, 0};
        if (window == nullptr || !GetClientRect(window, &client) ||
            !ClientToScreen(window, &corner)) {
            return 1;
        }
        std::printf("%ld %ld %ld %ld\n", corner.x, corner.y, client.right, client.bottom);
        return 0;
    }
    return 2;
}
