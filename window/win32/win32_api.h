#pragma once

// The Windows headers the platform uses, included in one place. The toolkit declares the
// arguments of the ruler's user32 calls under their Windows names; Windows' macros of the
// same names would rewrite those declarations and every use of them, so they go.
#include <windows.h>

// These build on windows.h.
#include <commdlg.h>
#include <windowsx.h>

#undef GWL_EXSTYLE
#undef WS_EX_LAYERED
#undef LWA_COLORKEY
#undef HWND_TOPMOST
#undef SWP_NOSIZE
#undef SWP_NOMOVE
