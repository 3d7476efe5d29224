// The yardstick for the ruler's start on Windows: a bare borderless, top-most window as large
// as the screen, its background keyed out, built and linked as zumetra.exe is. With /hidden
// the window is never shown: the program only keeps Wine's desktop process alive between
// measured runs.
#include <windows.h>

#include <cwchar>

namespace {

constexpr COLORREF kKey = RGB(125, 125, 125);

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH key = CreateSolidBrush(kKey);
        FillRect(dc, &paint.rcPaint, key);
        DeleteObject(key);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassExW(&windowClass);
    HWND window =
        CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"BareWindow", L"Bare",
                        WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                        GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
    SetLayeredWindowAttributes(window, kKey, 0, LWA_COLORKEY);
    if (std::wcsstr(commandLine, L"/hidden") == nullptr) {
        ShowWindow(window, SW_SHOW);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
