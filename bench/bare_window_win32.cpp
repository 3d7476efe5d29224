// The yardstick for the ruler's start on Windows: a bare borderless, top-most window as large
// as the screen, its background keyed out, built and linked as zumetra.exe is. With /hidden
// the window is never shown: the program only keeps Wine's desktop process alive between
// measured runs. With /drag X Y W H SX SY the window has that place and size, shows a
// 20 x 20 black square at SX, SY in it and moves as a left-drag takes it, as the ruler does: the
// pointer's travel since the press added to the window's place at the press. With
// /outline FILE after those, it paints the rectangles in FILE (as drag_driver --shape writes
// them: the size, then a rectangle a line) instead of the square: Wine makes the colour key
// the window's X shape, so its shape is then that of the window the file was taken from.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

constexpr COLORREF kKey = RGB(125, 125, 125);

std::vector<RECT> shown;
POINT pressed{};
RECT pressedWindow{};

POINT MessagePoint() {
    DWORD position = GetMessagePos();
    return {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH key = CreateSolidBrush(kKey);
        FillRect(dc, &paint.rcPaint, key);
        DeleteObject(key);
        for (const RECT& rect : shown) {
            FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        SetCapture(window);
        pressed = MessagePoint();
        GetWindowRect(window, &pressedWindow);
        return 0;
    }
    if (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON) != 0 && GetCapture() == window) {
        POINT now = MessagePoint();
        SetWindowPos(window, nullptr, pressedWindow.left + now.x - pressed.x,
                     pressedWindow.top + now.y - pressed.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    if (message == WM_LBUTTONUP) {
        ReleaseCapture();
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::vector<RECT> OutlineIn(const wchar_t* path) {
    std::vector<RECT> outline;
    std::FILE* file = _wfopen(path, L"r");
    if (file == nullptr) {
        return outline;
    }
    int x = 0, y = 0, width = 0, height = 0;
    if (std::fscanf(file, "%d %d", &width, &height) == 2) {
        while (std::fscanf(file, "%d %d %d %d", &x, &y, &width, &height) == 4) {
            outline.push_back({x, y, x + width, y + height});
        }
    }
    std::fclose(file);
    return outline;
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
    int place[4] = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (const wchar_t* drag = std::wcsstr(commandLine, L"/drag"); drag != nullptr) {
        wchar_t* next = const_cast<wchar_t*>(drag + 5);
        for (int& value : place) {
            value = static_cast<int>(std::wcstol(next, &next, 10));
        }
        int squareX = static_cast<int>(std::wcstol(next, &next, 10));
        int squareY = static_cast<int>(std::wcstol(next, &next, 10));
        shown = {{squareX, squareY, squareX + 20, squareY + 20}};
        if (const wchar_t* file = std::wcsstr(next, L"/outline "); file != nullptr) {
            shown = OutlineIn(file + 9);
        }
    }
    HWND window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"BareWindow",
                                  L"Bare", WS_POPUP, place[0], place[1], place[2], place[3],
                                  nullptr, nullptr, instance, nullptr);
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
