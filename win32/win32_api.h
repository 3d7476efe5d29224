#pragma once

// The Windows headers the platform uses, included in one place.
#include <windows.h>

// These build on windows.h.
#include <commdlg.h>
#include <windowsx.h>
