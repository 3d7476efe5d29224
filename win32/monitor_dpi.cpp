/*
 * Finds the DPI of the system, a monitor or a window, and lists the monitors with their twips per
 * pixel. Each newer function is looked up on the first call that needs it, and the result, null
 * included, is kept in a static. Where its function is missing, a window falls back to its
 * monitor, and a monitor to the system DPI.
 */
#include "win32/monitor_dpi.h"

#include <cstddef>
#include <utility>

#include "toolkit/pixels.h"
#include "win32/system_library.h"

namespace zumetra::win32 {
namespace {

// shellscalingapi.h: MDT_EFFECTIVE_DPI, the DPI the user's scale setting gives.
constexpr int kEffectiveDpi = 0;

using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// Passed by address through the enumeration's LPARAM; primary is an index into listed.
struct Collection {
    model::Monitors listed;
    std::size_t primary;
    HWND onPrimary;
};

BOOL CALLBACK Collect(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    auto& collection = *reinterpret_cast<Collection*>(list);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        bool primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
        int dpi = primary && collection.onPrimary != nullptr ? WindowDpi(collection.onPrimary)
                                                             : MonitorDpi(monitor);
        // Taken before the push, so the size is the index the entry is about to get: with two
        // monitors already listed, 2.
        if (primary) {
            collection.primary = collection.listed.size();
        }
        const RECT& area = info.rcMonitor;
        collection.listed.push_back({area.left, area.top, area.right - area.left,
                                     area.bottom - area.top, model::TwipsPerPixelAt(dpi)});
    }
    // Going on even after a failed query keeps the remaining monitors.
    return TRUE;
}

// GetDpiForWindow returns 0 for an invalid window, which gives the system DPI here.
int Valid(UINT dpi) {
    return dpi > 0 ? static_cast<int>(tk::UsableDpi(dpi)) : SystemDpi();
}

}  // namespace

int SystemDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<int>(tk::UsableDpi(dpi)) : model::kDefaultDpi;
}

int MonitorDpi(HMONITOR monitor) {
    static const auto getDpiForMonitor =
        SystemFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    if (getDpiForMonitor == nullptr || getDpiForMonitor(monitor, kEffectiveDpi, &x, &y) != S_OK) {
        return SystemDpi();
    }
    return Valid(y);
}

int WindowDpi(HWND window) {
    static const auto getDpiForWindow =
        SystemFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        return Valid(getDpiForWindow(window));
    }
    return MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY));
}

void AdjustFrame(RECT& rect, DWORD style, int dpi) {
    static const auto adjustForDpi =
        SystemFunction<AdjustWindowRectExForDpiFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
    // The older function takes no DPI and uses the system's frame sizes. Both calls assume a
    // window without a menu or extended styles.
    if (adjustForDpi == nullptr || !adjustForDpi(&rect, style, FALSE, 0, static_cast<UINT>(dpi))) {
        AdjustWindowRectEx(&rect, style, FALSE, 0);
    }
}

model::Monitors EnumerateMonitors(HWND onPrimary) {
    Collection collection{{}, 0, onPrimary};
    EnumDisplayMonitors(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&collection));
    // With nothing listed, primary is still 0, the index of this one entry made from the primary
    // screen's size.
    if (collection.listed.empty()) {
        collection.listed.push_back({0, 0, GetSystemMetrics(SM_CXSCREEN),
                                     GetSystemMetrics(SM_CYSCREEN),
                                     model::TwipsPerPixelAt(SystemDpi())});
    }
    // Windows puts the primary monitor's corner at 0, 0 already; counted from it all the same.
    return model::FromPrimaryCorner(std::move(collection.listed), collection.primary);
}

}  // namespace zumetra::win32
