#pragma once

#include <map>
#include <string>
#include <tuple>

#include "toolkit/controls.h"
#include "win32/win32_api.h"

namespace zumetra::win32 {

// The fonts the forms ask for, made once each for each DPI they are shown at and kept for the
// run.
class FontCache {
  public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // An empty name is the system's message font. Without antialiasing, every text pixel is
    // either the text colour or the background: a colour-keyed window needs that, or a
    // fringe of blended pixels stays visible around the digits.
    HFONT Get(const tk::Font& font, bool antialiased, int dpi);

  private:
    using Key = std::tuple<std::string, float, bool, int, bool, int>;
    std::map<Key, HFONT> fonts_;
};

// One solid brush per colour, made on first use and kept for the run: the ruler paints in a
// handful of colours.
class BrushCache {
  public:
    BrushCache() = default;
    BrushCache(const BrushCache&) = delete;
    BrushCache& operator=(const BrushCache&) = delete;
    ~BrushCache();

    HBRUSH Get(COLORREF color);

  private:
    std::map<COLORREF, HBRUSH> brushes_;
};

// An off-screen bitmap of a window's client size, kept from paint to paint and made anew
// only when the size changes.
class BackBuffer {
  public:
    BackBuffer() = default;
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;
    ~BackBuffer();

    // A memory device context with the bitmap selected, compatible with screen.
    HDC Prepare(HDC screen, int width, int height);

  private:
    void Release();

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace zumetra::win32
