#pragma once

#include <map>

#include "icon.h"
#include "win32_api.h"

namespace zumetra::win32 {

// One HICON for each of our icons, made on first use and kept for the run.
class IconCache {
  public:
    IconCache() = default;
    IconCache(const IconCache&) = delete;
    IconCache& operator=(const IconCache&) = delete;
    ~IconCache();

    HICON Get(const tk::Icon& icon);

  private:
    std::map<const tk::Icon*, HICON> icons_;
};

}  // namespace zumetra::win32
