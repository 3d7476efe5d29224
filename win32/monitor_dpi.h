#pragma once

#include "model/monitor_geometry.h"
#include "win32/win32_api.h"

namespace zumetra::win32 {

// Per-monitor DPI from the functions newer Windows has (GetDpiForMonitor since 8.1,
// GetDpiForWindow and AdjustWindowRectExForDpi since 10 1607), looked up at run time so that
// the program still starts where they are missing. Without them every monitor has the
// screen's DPI.

// The DPI of the screen's device context: the system DPI.
int SystemDpi();
int MonitorDpi(HMONITOR monitor);
// The DPI Windows gives a window: the one of the monitor it counts the window as on.
int WindowDpi(HWND window);
// AdjustWindowRectEx at a DPI: the window rectangle around a client rectangle.
void AdjustFrame(RECT& rect, DWORD style, int dpi);

// Every monitor, the primary one first, from its top-left corner, each with its DPI.
// onPrimary, a window on the primary monitor or null: with one monitor, user32 then tells its
// DPI and shcore.dll is not loaded, which would cost a start under Wine some 20 ms.
model::Monitors EnumerateMonitors(HWND onPrimary);

}  // namespace zumetra::win32
