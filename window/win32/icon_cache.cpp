/*
 * Turns toolkit icons into HICONs on first request and destroys the handles with the cache, so
 * callers only borrow them.
 */
#include "icon_cache.h"

#include "ico_format.h"

namespace zumetra::win32 {

IconCache::~IconCache() {
    for (auto& [icon, handle] : icons_) {
        DestroyIcon(handle);
    }
}

HICON IconCache::Get(const tk::Icon& icon) {
    if (auto found = icons_.find(&icon); found != icons_.end()) {
        return found->second;
    }
    std::vector<std::uint8_t> file = tools::IcoFile(icon);
    HICON handle =
        CreateIconFromResourceEx(file.data() + tools::kIcoImageOffset,
                                 static_cast<DWORD>(file.size() - tools::kIcoImageOffset), TRUE,
                                 0x00030000, icon.width, icon.height, LR_DEFAULTCOLOR);
    icons_.emplace(&icon, handle);
    return handle;
}

}  // namespace zumetra::win32
