// A library another program could leave beside zumetra.exe under a system library's name
// (built as shcore.dll): loaded, it leaves the file "planted-library-loaded" in the current
// directory, so the test sees that it ran.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        HANDLE marker = CreateFileW(L"planted-library-loaded", GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (marker != INVALID_HANDLE_VALUE) {
            CloseHandle(marker);
        }
    }
    return TRUE;
}

// What the program looks up in shcore.dll, so that a loader that took this library would also
// find its function.
extern "C" __declspec(dllexport) HRESULT WINAPI GetDpiForMonitor(HMONITOR, int, UINT* x, UINT* y) {
    *x = *y = 96;
    return S_OK;
}
