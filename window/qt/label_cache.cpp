/*
 * Carries label sizes and glyph outlines from one run to the next in a single file. The
 * constructor loads it into kept_ unless an input's modification time differs, and Expect drops
 * kept_ if it was made under another stamp. Size and Outline answer from this run's maps first,
 * then from kept_, copying what they find into the maps. Remember adds new values and marks the
 * cache for Save, which writes only those maps, so entries no longer asked for fall out at the
 * next writing. Lookups compare no stamps themselves, so Expect belongs before them.
 */
#include "label_cache.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <cstdlib>
#include <set>
#include <vector>

#include "durable_file.h"
#include "file_start.h"
#include "x11/x11_xcb.h"

namespace zumetra::qt {
namespace {

namespace fs = std::filesystem;

// Far above a real cache, which holds some tens of kilobytes.
constexpr std::size_t kLargestFile = 4 << 20;

// getenv gives null for an unset variable, which a std::string must not be built from. Unset and
// empty come out the same.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::int64_t ModificationTime(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // Any failure of stat counts as a missing file, so an input that was missing at Save and
        // still is compares equal, -1 with -1.
        return -1;
    }
    // Widened before it is multiplied: 5 seconds and 7 nanoseconds give 5'000'000'007, beyond 32
    // bits.
    return std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec;
}

void AddAll(std::set<std::string>& paths, FcStrList* list) {
    while (FcChar8* path = FcStrListNext(list)) {
        paths.insert(reinterpret_cast<const char*>(path));
    }
    // Frees the list along with the strings it handed out, so the paths are copied before this and
    // the caller must not use the list again.
    FcStrListDone(list);
}

// Where fontconfig found its configuration and its fonts, the places a user's own would go
// (missing ones count too: creating one makes the cache stale), the program and Qt's text
// rendering. A font installed or a configuration edited changes the time of one of them.
std::set<std::string> InputFiles() {
    // stat follows the /proc link to the running binary, so a rebuilt program makes the cache
    // stale.
    std::set<std::string> paths{
        "/proc/self/exe",
        QLibraryInfo::path(QLibraryInfo::LibrariesPath).toStdString() + "/libQt6Gui.so.6"};
    // Loads fontconfig's configuration if nothing has yet. Only Save comes here, and only after a
    // change, so a run that found everything in the cache is spared it.
    FcConfig* config = FcConfigGetCurrent();
    std::set<std::string> configFiles;
    AddAll(configFiles, FcConfigGetConfigFiles(config));
    for (const std::string& file : configFiles) {
        paths.insert(file);
        // A directory's time changes when a file is added or removed, which the times of the files
        // already there would not show.
        paths.insert(fs::path(file).parent_path().string());
    }
    AddAll(paths, FcConfigGetConfigDirs(config));
    AddAll(paths, FcConfigGetFontDirs(config));
    std::string home = Environment("HOME");
    std::string configHome = Environment("XDG_CONFIG_HOME");
    std::string dataHome = Environment("XDG_DATA_HOME");
    if (configHome.empty() && !home.empty()) {
        configHome = home + "/.config";
    }
    if (dataHome.empty() && !home.empty()) {
        dataHome = home + "/.local/share";
    }
    if (!configHome.empty()) {
        paths.insert({configHome + "/fontconfig", configHome + "/fontconfig/conf.d",
                      configHome + "/fontconfig/fonts.conf"});
    }
    if (!dataHome.empty()) {
        paths.insert(dataHome + "/fonts");
    }
    if (!home.empty()) {
        paths.insert({home + "/.fonts", home + "/.fonts.conf", home + "/.fonts.conf.d"});
    }
    return paths;
}

// The region of rectangles as a region lists them: in bands from the top, each band's
// rectangles sharing its top and height, left to right and apart. Anything else is not taken.
std::optional<QRegion> BandedRegion(const std::vector<std::array<int, 4>>& rectangles) {
    // setRects does not check the order it relies on, so a bad list has to be refused here.
    // Comparing each rectangle with the one before is enough, as the order carries along the list.
    std::vector<QRect> rects;
    rects.reserve(rectangles.size());
    for (const auto& [x, y, width, height] : rectangles) {
        QRect rect(x, y, width, height);
        if (rect.isEmpty()) {
            return std::nullopt;
        }
        if (!rects.empty()) {
            const QRect& last = rects.back();
            bool sameBand = rect.top() == last.top() && rect.height() == last.height();
            // right() and bottom() are the last pixels inside. After a rectangle at x 0 and 4
            // wide, right() is 3: in the same band one starting at 4 touches it and is refused,
            // one at 5 is taken. A new band may touch the one above: under y 0 and height 2, a top
            // of 2 is taken, 1 is not.
            if (sameBand ? rect.left() <= last.right() + 1 : rect.top() <= last.bottom()) {
                return std::nullopt;
            }
        }
        rects.push_back(rect);
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

// Xft.dpi, Xft.hintstyle and the like, as the display's resource database holds them.
std::string XftResourcesOn(xcb_connection_t* connection) {
    if (connection == nullptr) {
        return {};
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The length is counted in 32-bit units, so 1 << 16 asks for at most 256 KiB.
    auto reply = Owned(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root, XCB_ATOM_RESOURCE_MANAGER,
                                                XCB_ATOM_STRING, 0, 1 << 16),
                               nullptr));
    if (!reply) {
        return {};
    }
    std::string all(static_cast<const char*>(xcb_get_property_value(reply.get())),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    std::string xft;
    for (std::size_t at = 0; at < all.size();) {
        // Without a final newline find gives npos, which min turns into the end of the text. Of
        // "Xft.dpi: 96\nXcursor.size: 24" only the first line is kept.
        std::size_t end = std::min(all.find('\n', at), all.size());
        if (all.compare(at, 4, "Xft.") == 0) {
            xft.append(all, at, end - at).append("\n");
        }
        at = end + 1;
    }
    return xft;
}

}  // namespace

LabelCache::LabelCache(fs::path file) : file_(std::move(file)) {
    // One byte above the limit is asked for, so that a file of exactly 4 MiB can be told from a
    // longer one.
    std::optional<std::string> text = storage::ReadFileStart(file_, kLargestFile + 1);
    if (!text || text->size() > kLargestFile) {
        return;
    }
    std::optional<CachedLabels> labels = ParseCachedLabels(*text);
    if (!labels) {
        return;
    }
    // One differing time drops everything, as the file does not say which entries came from which
    // input. Each early return leaves kept_ empty, so Warm() is false.
    for (const auto& [path, time] : labels->inputs) {
        if (ModificationTime(path) != time) {
            return;
        }
    }
    kept_ = std::move(*labels);
}

fs::path LabelCache::DefaultFile() {
    fs::path base = Environment("XDG_CACHE_HOME");
    // A relative path counts as unset, as the XDG rules have it. An empty result makes Save do
    // nothing.
    if (!base.is_absolute()) {
        std::string home = Environment("HOME");
        if (home.empty()) {
            return {};
        }
        base = fs::path(home) / ".cache";
    }
    return base / "zumetra" / "labels";
}

void LabelCache::Expect(const std::string& stamp) {
    if (kept_.stamp != stamp) {
        kept_ = {};
    }
    // stamp_ is empty until the first call, which therefore keeps what this run already holds.
    // Clearing later ends the pointers Outline gave out.
    if (stamp_ != stamp && !stamp_.empty()) {
        sizes_.clear();
        outlines_.clear();
    }
    stamp_ = stamp;
}

std::optional<tk::PixelSize> LabelCache::Size(const std::string& id) {
    if (auto used = sizes_.find(id); used != sizes_.end()) {
        return used->second;
    }
    auto kept = kept_.sizes.find(id);
    if (kept == kept_.sizes.end()) {
        return std::nullopt;
    }
    tk::PixelSize size{kept->second[0], kept->second[1]};
    // The copy lets a later Save write the entry again, but is no change in itself, so Changed is
    // not called.
    return sizes_.emplace(id, size).first->second;
}

const QRegion* LabelCache::Outline(const std::string& id) {
    if (auto used = outlines_.find(id); used != outlines_.end()) {
        return &used->second;
    }
    auto kept = kept_.outlines.find(id);
    if (kept == kept_.outlines.end()) {
        return nullptr;
    }
    // Checked when first asked for, not at loading; a list that fails is a plain miss.
    std::optional<QRegion> region = BandedRegion(kept->second);
    if (!region) {
        return nullptr;
    }
    // The pointer outlasts further insertions, as an unordered_map never moves its elements.
    return &outlines_.emplace(id, std::move(*region)).first->second;
}

void LabelCache::Remember(const std::string& id, tk::PixelSize size) {
    sizes_[id] = size;
    Changed();
}

void LabelCache::Remember(const std::string& id, const QRegion& outline) {
    outlines_[id] = outline;
    Changed();
}

void LabelCache::Changed() {
    if (!changed_) {
        // Set before the call, so that a callback which saves at once finds it set. Save clears
        // it, and the next Remember calls back again.
        changed_ = true;
        if (changed) {
            changed();
        }
    }
}

void LabelCache::Save() {
    if (file_.empty() || !changed_) {
        return;
    }
    changed_ = false;
    CachedLabels labels;
    labels.stamp = stamp_;
    for (const std::string& path : InputFiles()) {
        labels.inputs.emplace_back(path, ModificationTime(path));
    }
    for (const auto& [id, size] : sizes_) {
        labels.sizes[id] = {size.width, size.height};
    }
    for (const auto& [id, region] : outlines_) {
        auto& rectangles = labels.outlines[id];
        // A QRegion yields its rectangles in the very bands BandedRegion asks for, so they read
        // back as the same region.
        for (const QRect& r : region) {
            rectangles.push_back({r.x(), r.y(), r.width(), r.height()});
        }
    }
    std::error_code ignored;
    fs::create_directories(file_.parent_path(), ignored);
    // Whole, so that a run beside this one never reads half a file.
    storage::WriteDurably(file_, CachedLabelsText(labels));
}

std::string XftResourcesOfDisplay() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::string resources =
        xcb_connection_has_error(connection) != 0 ? std::string() : XftResourcesOn(connection);
    // xcb_connect returns an object even when it fails, and that one has to be released too.
    xcb_disconnect(connection);
    return resources;
}

std::string CurrentLabelStamp(std::optional<std::string> xftResources) {
    std::string stamp = std::string("Qt ") + qVersion();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        stamp += "\ndpi " + std::to_string(screen->logicalDotsPerInch());
    }
    // A given but empty string counts as an answer; only nullopt asks the display.
    stamp += '\n' + (xftResources ? *xftResources : XftResourcesOn(X11Connection()));
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "FONTCONFIG_FILE", "FONTCONFIG_PATH",
          "FONTCONFIG_SYSROOT", "LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE"}) {
        stamp += std::string(name) + '=' + Environment(name) + '\n';
    }
    return stamp;
}

}  // namespace zumetra::qt
