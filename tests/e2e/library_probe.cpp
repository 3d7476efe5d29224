// Helps the test of where zumetra.exe takes its libraries from:
//   library_probe.exe load NAME   loads the library by its bare name, as a careless program
//                                 would; exits 0 if it loaded
//   library_probe.exe settings    tells every top-level window that a system setting changed,
//                                 after which the ruler asks each monitor's DPI again
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], L"load") == 0) {
        return LoadLibraryW(argv[2]) != nullptr ? 0 : 1;
    }
    if (argc == 2 && std::wcscmp(argv[1], L"settings") == 0) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0, SMTO_ABORTIFHUNG, 5000,
                            &result);
        return 0;
    }
    return 2;
}
