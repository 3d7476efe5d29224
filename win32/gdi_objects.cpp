/*
 * Makes GDI objects on demand and keeps them for reuse: fonts and brushes in maps whose handles
 * are deleted with the cache, and a memory bitmap that is replaced when the size asked for
 * changes. The handles stay owned here, so a caller must not delete one it was given.
 */
#include "win32/gdi_objects.h"

#include <cmath>

#include "win32/monitor_dpi.h"
#include "win32/wide_text.h"

namespace zumetra::win32 {

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) {
        DeleteObject(font);
    }
}

HFONT FontCache::Get(const tk::Font& font, bool antialiased, int dpi) {
    Key key{font.Name, font.Size, font.Bold, font.Charset, antialiased, dpi};
    if (auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second;
    }
    LOGFONTW log{};
    if (font.Name.empty()) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        // Given at the system DPI.
        log = metrics.lfMessageFont;
        // A stored height of -12 at a system DPI of 96 becomes -18 for 144.
        log.lfHeight = MulDiv(log.lfHeight, dpi, SystemDpi());
    } else {
        // A negative height asks for the character height without internal leading: 9 points at 96
        // DPI give -12.
        log.lfHeight = -static_cast<LONG>(std::lround(font.Size * static_cast<float>(dpi) / 72));
        log.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
        log.lfCharSet = static_cast<BYTE>(font.Charset);
        std::wstring name = Wide(font.Name);
        // Copies at most 31 characters; the zeroed structure supplies the terminator.
        name.copy(log.lfFaceName, LF_FACESIZE - 1);
    }
    log.lfQuality = antialiased ? DEFAULT_QUALITY : NONANTIALIASED_QUALITY;
    HFONT made = CreateFontIndirectW(&log);
    fonts_.emplace(key, made);
    return made;
}

BrushCache::~BrushCache() {
    for (auto& [color, brush] : brushes_) {
        DeleteObject(brush);
    }
}

HBRUSH BrushCache::Get(COLORREF color) {
    auto found = brushes_.find(color);
    if (found == brushes_.end()) {
        found = brushes_.emplace(color, CreateSolidBrush(color)).first;
    }
    return found->second;
}

BackBuffer::~BackBuffer() {
    Release();
}

HDC BackBuffer::Prepare(HDC screen, int width, int height) {
    if (dc_ != nullptr && width == width_ && height == height_) {
        return dc_;
    }
    Release();
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    previous_ = SelectObject(dc_, bitmap_);
    width_ = width;
    height_ = height;
    return dc_;
}

void BackBuffer::Release() {
    if (dc_ == nullptr) {
        return;
    }
    // A bitmap can't be deleted while it is selected into a device context, so the previous one
    // goes back first.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    // A null dc_ marks the buffer as empty, so a second Release does nothing.
    dc_ = nullptr;
}

}  // namespace zumetra::win32
