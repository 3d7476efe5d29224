#pragma once

#include <fontconfig/fontconfig.h>

#include <QRegion>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/controls.h"
#include "toolkit/pixels.h"
#include "toolkit/platform.h"

namespace zumetra::qt {

// One face of one font at one size, opened from fontconfig and FreeType alone and measured and
// drawn as Qt does for a font without antialiasing: the ruler's labels before Qt's font database
// is loaded, which reads every font of the system. Opens only where it can do exactly what Qt
// would: a font Qt finds by its family name in one face, upright, of normal width, scalable and
// without bitmaps or kerning, at a size Qt draws from bitmaps, in the rendering fontconfig sets
// for it; everything else is left to Qt.
class DirectFace {
  public:
    struct Face;
    struct FaceDeleter {
        void operator()(Face* face) const;
    };
    // The face of a font, found and loaded whatever its size, on any thread; null where Qt
    // might draw the font from another. config: fontconfig's, null for its current one, which
    // Qt's font database uses too.
    using Found = std::unique_ptr<Face, FaceDeleter>;
    static Found Find(const tk::Font& font, FcConfig* config = nullptr);
    static const tk::Font& FontOf(const Found& found);
    // That face at a size: nothing where Qt might draw it otherwise. dpi: Qt's default for fonts.
    static std::unique_ptr<DirectFace> Open(Found found, int dpi, FcConfig* config = nullptr);
    static std::unique_ptr<DirectFace> Open(const tk::Font& font, int dpi,
                                            FcConfig* config = nullptr) {
        return Open(Find(font, config), dpi, config);
    }
    ~DirectFace();
    DirectFace(const DirectFace&) = delete;
    DirectFace& operator=(const DirectFace&) = delete;

    // Nothing for a text with a character the face lacks, which Qt would take from another font.
    std::optional<tk::PixelSize> Measure(const std::string& text);
    // The pixels of the text drawn from the box's top-left corner, left-aligned, clipped to it.
    std::optional<QRegion> Glyphs(const std::string& text, tk::PixelSize box);

  private:
    explicit DirectFace(Found face);

    Found face_;
};

}  // namespace zumetra::qt
