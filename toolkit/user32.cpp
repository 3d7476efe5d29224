// The ruler window's three user32 calls, recorded on the form and translated here, once, into
// what the platform is asked to do. On Windows the platform makes the real calls again.
#include "toolkit/user32.h"

#include "toolkit/form.h"

namespace zumetra::tk {

std::intptr_t Form::SetWindowLongW(WindowHandle hWnd, int nIndex, std::int32_t dwNewLong) {
    if (handle_ == 0 || hWnd != handle_ || nIndex != GWL_EXSTYLE) {
        return 0;
    }
    std::optional<Color> keyBefore = ColorKey();
    std::int32_t previous = exStyle_;
    exStyle_ = dwNewLong;
    // A window that stops being layered loses its layered attributes.
    if ((exStyle_ & WS_EX_LAYERED) == 0) {
        layeredKey_.reset();
    }
    if (ColorKey() != keyBefore) {
        platform_.SetColorKey(*this, ColorKey());
    }
    return previous;
}

bool Form::SetLayeredWindowAttributes(WindowHandle hWnd, Color crKey, std::uint8_t,
                                      std::uint32_t dwFlags) {
    if (handle_ == 0 || hWnd != handle_ || (exStyle_ & WS_EX_LAYERED) == 0) {
        return false;
    }
    std::optional<Color> keyBefore = ColorKey();
    layeredKey_.reset();
    if ((dwFlags & LWA_COLORKEY) != 0) {
        layeredKey_ = platform_.Resolve(crKey);
    }
    if (ColorKey() != keyBefore) {
        platform_.SetColorKey(*this, ColorKey());
    }
    return true;
}

bool Form::SetWindowPos(WindowHandle hWnd, WindowHandle hWndInsertAfter, int, int, int, int,
                        std::uint32_t uFlags) {
    std::uint32_t keepPlace = SWP_NOMOVE | SWP_NOSIZE;
    if (handle_ == 0 || hWnd != handle_ || hWndInsertAfter != HWND_TOPMOST ||
        (uFlags & keepPlace) != keepPlace) {
        return false;
    }
    platform_.KeepOnTop(*this);
    return true;
}

std::optional<Color> Form::ColorKey() const {
    if ((exStyle_ & WS_EX_LAYERED) == 0) {
        return std::nullopt;
    }
    return layeredKey_;
}

}  // namespace zumetra::tk
