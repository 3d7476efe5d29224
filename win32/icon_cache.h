#pragma once

#include <map>
#include <tuple>

#include "toolkit/icon.h"
#include "win32/win32_api.h"

namespace zumetra::win32 {

// One HICON for each of our icons at each size asked for, made on first use and kept for the
// run.
class IconCache {
  public:
    IconCache() = default;
    IconCache(const IconCache&) = delete;
    IconCache& operator=(const IconCache&) = delete;
    ~IconCache();

    // At its own size.
    HICON Get(const tk::Icon& icon) { return Get(icon, icon.width, icon.height); }
    // The program icon from the executable's icon, whose larger images suit a scaled screen;
    // any icon otherwise, and where the executable has none, from its pixels, stretched.
    HICON Get(const tk::Icon& icon, int width, int height);

  private:
    std::map<std::tuple<const tk::Icon*, int, int>, HICON> icons_;
};

}  // namespace zumetra::win32
