#pragma once

#include <QRegion>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "label_cache_file.h"
#include "platform.h"

namespace zumetra::qt {

// The label texts an earlier run measured and rendered, so that a start whose fonts, screen and
// program are all as they were draws its labels without loading the font stack at all. Read
// before the application is made; kept in the user's cache directory. Written, once a run had
// to measure or render anything itself, with what this run used.
class LabelCache {
  public:
    // Keeps what the run finds out, but nowhere.
    LabelCache() = default;
    // What the file holds, if every file it was made from is unchanged since.
    explicit LabelCache(std::filesystem::path file);
    // $XDG_CACHE_HOME/zumetra/labels, or under ~/.cache; none without either.
    static std::filesystem::path DefaultFile();

    // Whether the earlier run left anything this one may use.
    bool Warm() const { return !kept_.sizes.empty() || !kept_.outlines.empty(); }
    // What the entries must have been made under: the earlier run's are dropped if theirs
    // differs, and so are this run's if it changed while the program ran.
    void Expect(const std::string& stamp);

    std::optional<tk::PixelSize> Size(const std::string& id);
    const QRegion* Outline(const std::string& id);
    void Remember(const std::string& id, tk::PixelSize size);
    void Remember(const std::string& id, const QRegion& outline);
    // Told at the first entry this run measured or rendered itself.
    std::function<void()> changed;

    // Writes the entries this run used, if it had to make any itself; quietly gives up on an
    // unwritable directory, as the cache only saves time.
    void Save();

  private:
    void Changed();

    std::filesystem::path file_;
    std::string stamp_;
    // The earlier run's entries, and this run's.
    CachedLabels kept_;
    std::unordered_map<std::string, tk::PixelSize> sizes_;
    std::unordered_map<std::string, QRegion> outlines_;
    bool changed_ = false;
};

// The display's X resources that set how fonts are rendered (Xft.*), asked on a connection of
// its own, so that a thread can ask them while the application connects.
std::string XftResourcesOfDisplay();
// What, besides files, the entries depend on: Qt, the screen's DPI, the X resources that set
// how fonts are rendered (asked on the application's connection unless given), and the
// environment fontconfig reads. Needs the application.
std::string CurrentLabelStamp(std::optional<std::string> xftResources = std::nullopt);

}  // namespace zumetra::qt
