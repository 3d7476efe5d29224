#pragma once

#include <QRegion>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "qt/direct_face.h"
#include "toolkit/paint_list.h"
#include "toolkit/platform.h"

namespace zumetra::qt {

// The sizes and pixels of the captions painted on forms, in the fonts the system has now. A
// font the direct face can draw as Qt would is drawn from it, so that the ruler's labels need
// no font database; any other through Qt. Kept until the screens change, as the ruler's twenty
// labels share eleven captions in one font and every paint, outline and hit test asks again.
// What the direct faces drew is compared with Qt's own drawing once the forms are shown; where
// any of it differs, Qt draws every caption from then on.
class LabelText {
  public:
    // Fonts found through that fontconfig configuration (null: fontconfig's current one), one
    // of them perhaps found already.
    explicit LabelText(FcConfig* config = nullptr, DirectFace::Found found = nullptr)
        : config_(config), found_(std::move(found)) {}

    tk::PixelSize Measure(const tk::Font& font, const std::string& text);
    // The pixels the text covers, relative to its rectangle's top-left corner.
    const QRegion& Glyphs(const tk::PaintItem& text);
    // Their DPI, and with it the fonts' sizes, may have changed.
    void ScreensChanged();
    // Closes the fonts the direct faces opened, which are opened again through fontconfig's
    // current configuration should another caption need them; what was drawn is kept.
    void CloseFaces() {
        faces_.clear();
        found_.reset();
        config_ = nullptr;
    }

    // What the direct faces measured and drew so far, at the DPI they drew it.
    struct Drawn {
        int dpi = 96;
        std::vector<std::tuple<tk::Font, std::string, tk::PixelSize>> sizes;
        std::vector<std::pair<tk::PaintItem, QRegion>> glyphs;
    };
    Drawn DrawnDirectly() const { return direct_; }
    // Qt measures and draws all of it alike, pixel for pixel. Loads Qt's font database; on the
    // main thread, as Qt may draw text otherwise on another.
    static bool SameAsQt(const Drawn& drawn);
    // From now on Qt measures and draws every caption.
    void DrawAsQt();

  private:
    // Qt's default DPI for fonts, the primary screen's.
    static int Dpi();
    static std::string IdOf(const tk::Font& font);
    static tk::PixelSize QtSize(const tk::Font& font, const std::string& text, int dpi);
    static QRegion QtGlyphs(const tk::PaintItem& text, int dpi);
    // Opened once per font until the screens change; null where Qt draws the font.
    DirectFace* DirectFor(const tk::Font& font);

    FcConfig* config_;
    DirectFace::Found found_;
    std::map<std::string, std::unique_ptr<DirectFace>> faces_;
    std::unordered_map<std::string, tk::PixelSize> sizes_;
    std::unordered_map<std::string, QRegion> glyphs_;
    Drawn direct_;
    bool qtOnly_ = false;
};

}  // namespace zumetra::qt
