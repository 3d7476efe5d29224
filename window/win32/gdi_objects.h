#pragma once

#include <map>
#include <string>
#include <tuple>

#include "controls.h"
#include "win32_api.h"

namespace zumetra::win32 {

// The fonts the forms ask for, made once each and kept for the run.
class FontCache {
  public:
    explicit FontCache(int dpi) : dpi_(dpi) {}
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // An empty name is the system's message font. Without antialiasing, every text pixel is
    // either the text colour or the background: a colour-keyed window needs that, or a
    // fringe of blended pixels stays visible around the digits.
    HFONT Get(const tk::Font& font, bool antialiased);

  private:
    using Key = std::tuple<std::string, float, bool, int, bool>;
    int dpi_;
    std::map<Key, HFONT> fonts_;
};

// A solid brush, deleted when it goes out of scope.
class SolidBrush {
  public:
    explicit SolidBrush(COLORREF color) : brush_(CreateSolidBrush(color)) {}
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;
    ~SolidBrush() { DeleteObject(brush_); }
    operator HBRUSH() const { return brush_; }

  private:
    HBRUSH brush_;
};

}  // namespace zumetra::win32
