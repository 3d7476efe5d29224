/*
 * Hands out icon handles by icon and size, loaded from the executable's resource or built from
 * pixels in memory, and destroys them together with the cache. Callers borrow the handles and must
 * not destroy them.
 */
#include "win32/icon_cache.h"

#include "tools/ico_format.h"

namespace zumetra::win32 {
namespace {

// The resource id of the executable's icon.
constexpr int kProgramIconResource = 1;

HICON FromPixels(const tk::Icon& icon, int width, int height) {
    std::vector<std::uint8_t> file = tools::IcoFile(icon);
    // The function takes a bare image, so the bytes before it in the file are skipped.
    return CreateIconFromResourceEx(file.data() + tools::kIcoImageOffset,
                                    static_cast<DWORD>(file.size() - tools::kIcoImageOffset), TRUE,
                                    0x00030000, width, height, LR_DEFAULTCOLOR);
}

}  // namespace

IconCache::~IconCache() {
    for (auto& [key, handle] : icons_) {
        DestroyIcon(handle);
    }
}

HICON IconCache::Get(const tk::Icon& icon, int width, int height) {
    // The key is the icon's address, not its contents, so an icon must stay in place while the
    // cache is used.
    auto key = std::make_tuple(&icon, width, height);
    if (auto found = icons_.find(key); found != icons_.end()) {
        return found->second;
    }
    HICON handle = nullptr;
    if (&icon == &tk::ProgramIcon()) {
        handle = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                               MAKEINTRESOURCEW(kProgramIconResource), IMAGE_ICON,
                                               width, height, LR_DEFAULTCOLOR));
    }
    if (handle == nullptr) {
        handle = FromPixels(icon, width, height);
    }
    icons_.emplace(key, handle);
    return handle;
}

}  // namespace zumetra::win32
