/*
 * Measures and draws short texts in the user interface's default font with fontconfig and FreeType
 * alone, and gives up with an empty result wherever Qt might draw something else. Find picks the
 * family's single face and loads it without a size; Open then asks fontconfig how to render it at
 * a pixel size and sets that size, after which Measure and Glyphs may be called. Both turn the
 * text into glyphs through the same GlyphsOf and AdvanceOf, so a box that is measured fits what is
 * drawn. Lengths are 26.6 fixed point, 64 to the pixel, until they are rounded at the end.
 */
#include "qt/direct_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <QBitmap>
#include <QImage>
#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "qt/qt_convert.h"

namespace zumetra::qt {
namespace {

// Qt's fonts larger than this are drawn as paths, not from bitmaps.
constexpr int kLargestBitmapPixels = 64;

// Qt's text positions: 26.6 fixed point, divided with rounding.
std::int64_t FixedDivide(std::int64_t a, std::int64_t b) {
    // Works on magnitudes and puts the sign back, so halves round away from zero for both signs.
    // The result is a / b in 64ths: 1 / 3 gives (64 + 1) / 3 = 21. b must not be zero.
    bool negative = (a < 0) != (b < 0);
    a = std::abs(a);
    b = std::abs(b);
    std::int64_t result = ((a << 6) + (b >> 1)) / b;
    return negative ? -result : result;
}
int RoundFixed(std::int64_t value) {
    // Halves go up, also below zero: 96 (1.5 pixels) gives 2, -96 gives -1.
    return static_cast<int>(((value + 32) & -64) >> 6);
}
int FloorFixed(std::int64_t value) {
    // The mask rounds towards minus infinity, where a plain division by 64 would round towards
    // zero: -1 gives -1, not 0.
    return static_cast<int>((value & -64) >> 6);
}

// Qt's pixel size of a font given in points.
int PixelSizeOf(double points, int dpi) {
    // Rounded to hundredths first, then to whole pixels, which can differ from rounding once:
    // 10.496 becomes 10.5 and then 11. 8 points at 96 dpi are 10.67, so 11 pixels.
    double pixels = std::floor(((points * dpi) / 72) * 100 + 0.5) / 100;
    return static_cast<int>(std::lround(pixels));
}

// The first call, without a buffer, asks for the length alone; the second fills the table. A
// missing, an empty and an unreadable table all come back empty.
std::vector<unsigned char> SfntTable(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0) {
        return {};
    }
    std::vector<unsigned char> table(length);
    if (FT_Load_Sfnt_Table(face, tag, 0, table.data(), &length) != 0) {
        return {};
    }
    return table;
}

// The glyphs the substitutions a shaper applies to every horizontal text start from: Qt shapes
// its texts, the direct face maps characters to glyphs one by one, so it leaves a text with any
// of these to Qt. Each range holds its first and last glyph; all glyphs when the table cannot
// be read.
class Substituted {
  public:
    explicit Substituted(FT_Face face) : table_(SfntTable(face, TTAG_GSUB)) {
        // A font without the table has no ranges, so no text is refused for it. A table that
        // breaks off midway loses the ranges read so far to one that covers every glyph, so each
        // text that has a glyph is refused.
        if (!table_.empty() && !ReadTable()) {
            ranges_ = {{0, ~0U}};
        }
    }
    bool Any(const std::vector<FT_UInt>& glyphs) const {
        for (FT_UInt glyph : glyphs) {
            for (auto [first, last] : ranges_) {
                if (glyph >= first && glyph <= last) {
                    return true;
                }
            }
        }
        return false;
    }

  private:
    // Every read of a number from the table goes through this check, so a bad offset or count ends
    // in ReadTable's handler instead of beyond the buffer. Numbers are big-endian.
    unsigned U16(std::size_t at) const {
        if (at + 2 > table_.size()) {
            throw std::out_of_range("GSUB");
        }
        return (unsigned{table_[at]} << 8U) | table_[at + 1];
    }
    std::size_t U32(std::size_t at) const { return (std::size_t{U16(at)} << 16U) | U16(at + 2); }

    bool ReadTable() try {
        static constexpr std::array<const char*, 10> kDefault = {
            "rvrn", "ccmp", "locl", "rlig", "liga", "clig", "calt", "rclt", "ltra", "ltrm"};
        // Script and language are not looked at: a feature counts if any script lists it. That may
        // refuse a text needlessly, but misses no substitution of these features.
        std::size_t features = U16(6);
        std::size_t lookups = U16(8);
        for (unsigned i = 0, count = U16(features); i < count; ++i) {
            std::size_t record = features + 2 + std::size_t{i} * 6;
            // Read first, so that the record's tag lies in the table.
            std::size_t feature = features + U16(record + 4);
            bool applied = false;
            for (const char* tag : kDefault) {
                applied = applied || std::memcmp(&table_[record], tag, 4) == 0;
            }
            if (!applied) {
                continue;
            }
            for (unsigned k = 0, n = U16(feature + 2); k < n; ++k) {
                // The feature holds indices into the lookup list, and the list holds offsets from
                // its own start, hence two reads to reach one lookup.
                std::size_t lookup =
                    lookups + U16(lookups + 2 + 2 * std::size_t{U16(feature + 4 + 2 * k)});
                for (unsigned t = 0, subtables = U16(lookup + 4); t < subtables; ++t) {
                    ReadSubtable(lookup + U16(lookup + 6 + 2 * t), U16(lookup));
                }
            }
        }
        return true;
    } catch (const std::out_of_range&) {
        return false;
    }

    // Every subtable matches from a glyph of its first input coverage.
    void ReadSubtable(std::size_t at, unsigned type) {
        constexpr unsigned kContext = 5, kChainedContext = 6, kExtension = 7;
        // An extension only wraps a subtable of another type, reached by a 32-bit offset. One
        // inside another is refused, so this recursion goes one level deep at most.
        if (type == kExtension) {
            unsigned extended = U16(at + 2);
            if (extended == kExtension) {
                throw std::out_of_range("GSUB extension");
            }
            ReadSubtable(at + U32(at + 4), extended);
            return;
        }
        std::size_t coverage = at + U16(at + 2);
        // In format 3 of the contextual types the offset is not at the usual place, as counts come
        // first.
        if (U16(at) == 3 && type == kContext) {
            coverage = at + U16(at + 6);
        } else if (U16(at) == 3 && type == kChainedContext) {
            // The coverages of the glyphs before the match come first and are skipped. With two of
            // them the input count is at at + 8 and its first coverage offset at at + 10.
            std::size_t input = at + 4 + 2 * std::size_t{U16(at + 2)};
            coverage = at + U16(input + 2);
        }
        ReadCoverage(coverage);
    }

    // Format 1 lists single glyphs, kept as ranges of one; format 2 lists ranges in records of six
    // bytes, of which the last two are not needed here.
    void ReadCoverage(std::size_t at) {
        unsigned format = U16(at);
        for (unsigned i = 0, count = U16(at + 2); i < count; ++i) {
            if (format == 1) {
                unsigned glyph = U16(at + 4 + 2 * std::size_t{i});
                ranges_.emplace_back(glyph, glyph);
            } else if (format == 2) {
                std::size_t range = at + 4 + 6 * std::size_t{i};
                ranges_.emplace_back(U16(range), U16(range + 2));
            } else {
                throw std::out_of_range("GSUB coverage");
            }
        }
    }

    std::vector<unsigned char> table_;
    std::vector<std::pair<unsigned, unsigned>> ranges_;
};

// Owns one fontconfig pattern. It must not be copied, as each copy would destroy the same pattern.
struct FontconfigPattern {
    FcPattern* pattern = FcPatternCreate();
    ~FontconfigPattern() {
        if (pattern != nullptr) {
            FcPatternDestroy(pattern);
        }
    }
};

// The one face fontconfig lists under that family name, as Qt's font database would hold it.
struct ListedFace {
    std::string family;
    std::string file;
    int index = 0;
    // All fontconfig knows of it.
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern{nullptr, &FcPatternDestroy};
};
std::optional<ListedFace> OnlyFaceOf(FcConfig* config, const QString& family) {
    FontconfigPattern query;
    QByteArray name = family.toUtf8();
    FcPatternAddString(query.pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.data()));
    // Every property, as fontconfig's rules for fonts may test any.
    FcFontSet* fonts = FcFontList(config, query.pattern, nullptr);
    if (fonts == nullptr) {
        return std::nullopt;
    }
    std::optional<ListedFace> only;
    FcChar8* first = nullptr;
    FcChar8* file = nullptr;
    // These values stand where the font's pattern lacks the property, so a face that does not
    // state its slant, weight or width counts as upright, regular and normal.
    int index = 0, slant = FC_SLANT_ROMAN, weight = FC_WEIGHT_REGULAR, width = FC_WIDTH_NORMAL;
    FcBool scalable = FcTrue;
    // A family with a second face, such as a bold or italic one, gives nothing: there would be a
    // choice to make.
    if (fonts->nfont == 1) {
        FcPattern* font = fonts->fonts[0];
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_WIDTH, 0, &width);
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
        // Fontconfig lists a font under each of its family names; the face is taken only if the
        // name asked for is its first, whatever the case.
        if (FcPatternGetString(font, FC_FAMILY, 0, &first) == FcResultMatch &&
            FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
            QString::fromUtf8(reinterpret_cast<const char*>(first))
                    .compare(family, Qt::CaseInsensitive) == 0 &&
            slant == FC_SLANT_ROMAN && weight < FC_WEIGHT_DEMIBOLD && width == FC_WIDTH_NORMAL &&
            scalable == FcTrue) {
            only = ListedFace{reinterpret_cast<const char*>(first),
                              reinterpret_cast<const char*>(file), index};
            // The set drops its own reference below. This one keeps the pattern alive for
            // RenderingOf, and the deleter gives it back.
            FcPatternReference(font);
            only->pattern.reset(font);
        }
    }
    FcFontSetDestroy(fonts);
    return only;
}

// How fontconfig says that face is to be rendered at that size, asked as Qt asks, for the best
// match of a pattern naming its file: the face itself, the only one in its file.
struct Rendering {
    int hintStyle = FC_HINT_FULL;
    bool autohint = false;
};
std::optional<Rendering> RenderingOf(FcConfig* config, const ListedFace& face, int pixels) {
    FontconfigPattern pattern;
    FcPatternAddString(pattern.pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(face.family.c_str()));
    FcPatternAddString(pattern.pattern, FC_FILE,
                       reinterpret_cast<const FcChar8*>(face.file.c_str()));
    FcPatternAddInteger(pattern.pattern, FC_INDEX, face.index);
    FcPatternAddDouble(pattern.pattern, FC_PIXEL_SIZE, pixels);
    // The order matters: the configuration's rules see the pattern as asked, then the defaults
    // fill what is still open, and only then is it merged with the face.
    FcConfigSubstitute(config, pattern.pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern.pattern);
    FontconfigPattern match;
    // The holder starts with an empty pattern of its own, which would leak if it were merely
    // overwritten.
    FcPatternDestroy(match.pattern);
    match.pattern = FcFontRenderPrepare(config, pattern.pattern, face.pattern.get());
    Rendering rendering;
    // Without a hint style Qt may take one from the desktop's X resources.
    if (match.pattern == nullptr || FcPatternGetInteger(match.pattern, FC_HINT_STYLE, 0,
                                                        &rendering.hintStyle) != FcResultMatch) {
        return std::nullopt;
    }
    FcBool autohint = FcFalse;
    if (FcPatternGetBool(match.pattern, FC_AUTOHINT, 0, &autohint) == FcResultMatch) {
        rendering.autohint = autohint == FcTrue;
    }
    return rendering;
}

}  // namespace

// Built in two steps: Load opens the face, and SetSize fills the flags and metrics below, which
// mean nothing before it.
struct DirectFace::Face {
    tk::Font font;
    ListedFace listed;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int loadFlags = 0;
    // Slight or no hinting: Qt then lays text out by the outlines' advances, unrounded.
    bool designAdvances = false;
    // 26.6
    std::int64_t ascent = 0;
    std::int64_t descent = 0;
    std::optional<Substituted> substituted;

    ~Face() {
        // The face goes before its library, which would otherwise free it first. Both checks are
        // needed, as Load can fail before either is made.
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }

    // The face whatever its size, where Qt would draw nothing else.
    bool Load();
    bool SetSize(const Rendering& rendering, int pixels);
    // Glyph indices, or none for a character the face lacks or that Qt would shape.
    std::optional<std::vector<FT_UInt>> GlyphsOf(const std::string& text) const;
    // 26.6
    std::int64_t AdvanceOf(FT_UInt glyph) const;
};

bool DirectFace::Face::Load() {
    if (FT_Init_FreeType(&library) != 0) {
        return false;
    }
    if (FT_New_Face(library, listed.file.c_str(), listed.index, &face) != 0) {
        return false;
    }
    const char* format = FT_Get_Font_Format(face);
    // Outlines only, Unicode, no positioning Qt would apply and we would not.
    if (format == nullptr || std::strcmp(format, "TrueType") != 0 || !FT_IS_SCALABLE(face) ||
        face->num_faces != 1 || FT_HAS_MULTIPLE_MASTERS(face) || face->num_fixed_sizes != 0 ||
        FT_HAS_KERNING(face) || !SfntTable(face, TTAG_GPOS).empty() ||
        !SfntTable(face, TTAG_EBLC).empty() || !SfntTable(face, TTAG_CBLC).empty()) {
        return false;
    }
    FT_CharMap unicode = nullptr;
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_Encoding encoding = face->charmaps[i]->encoding;
        // One symbol or custom map anywhere refuses the whole font, even beside a Unicode one. Of
        // several Unicode maps the last is taken.
        if (encoding == FT_ENCODING_MS_SYMBOL || encoding == FT_ENCODING_ADOBE_CUSTOM) {
            return false;
        }
        if (encoding == FT_ENCODING_UNICODE) {
            unicode = face->charmaps[i];
        }
    }
    if (unicode == nullptr || FT_Set_Charmap(face, unicode) != 0) {
        return false;
    }
    substituted.emplace(face);
    return true;
}

bool DirectFace::Face::SetSize(const Rendering& rendering, int pixels) {
    // With no resolution given FreeType assumes 72 dpi, so a point is a pixel, and the size is in
    // 64ths of it.
    if (FT_Set_Char_Size(face, pixels * 64, pixels * 64, 0, 0) != 0) {
        return false;
    }
    FT_Matrix identity{0x10000, 0, 0, 0x10000};
    FT_Set_Transform(face, &identity, nullptr);
    loadFlags = FT_LOAD_DEFAULT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH |
                (rendering.hintStyle == FC_HINT_NONE ? FT_LOAD_NO_HINTING : FT_LOAD_TARGET_MONO) |
                (rendering.autohint ? FT_LOAD_FORCE_AUTOHINT : 0);
    designAdvances = rendering.hintStyle == FC_HINT_NONE || rendering.hintStyle == FC_HINT_SLIGHT;

    // Qt's line metrics: FreeType's, unless the font's tables give others.
    ascent = face->size->metrics.ascender;
    descent = -face->size->metrics.descender;
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    std::int64_t em = std::int64_t{face->units_per_EM} * 64;
    // Font units to 26.6 pixels: 1900 units at 13 pixels in an em of 2048 give 772, which is 12.06
    // pixels and rounds to 12.
    auto scaled = [&](std::int64_t units) { return FixedDivide(units * pixels * 64, em); };
    if (hhea != nullptr && (hhea->Ascender != 0 || hhea->Descender != 0)) {
        ascent = scaled(hhea->Ascender);
        // Descent is kept positive downwards, while the table's descender is normally negative,
        // hence the sign.
        descent = FixedDivide(-std::int64_t{hhea->Descender} * pixels * 64, em);
    }
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    constexpr unsigned kUseTypoMetrics = 0x80;
    if (os2 != nullptr && os2->version != 0xFFFF) {
        // With the flag set but all three values zero, the earlier metrics stand; the Windows ones
        // are not tried.
        if ((os2->fsSelection & kUseTypoMetrics) != 0) {
            if (os2->sTypoAscender != 0 || os2->sTypoDescender != 0 || os2->sTypoLineGap != 0) {
                ascent = scaled(os2->sTypoAscender);
                descent = FixedDivide(-std::int64_t{os2->sTypoDescender} * pixels * 64, em);
            }
        } else if (os2->usWinAscent != 0 || os2->usWinDescent != 0) {
            ascent = scaled(os2->usWinAscent);
            // Not negated like the others, as this value already counts downwards.
            descent = scaled(os2->usWinDescent);
        }
    }
    return true;
}

std::optional<std::vector<FT_UInt>> DirectFace::Face::GlyphsOf(const std::string& text) const {
    std::vector<FT_UInt> glyphs;
    for (char c : text) {
        // Only visible ASCII passes, so a space is refused too. Bytes of 0x80 and above fail one
        // test or the other, whether char is signed or not.
        if (c <= ' ' || c > '~') {
            return std::nullopt;
        }
        FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        // Glyph 0 is the font's sign for a missing character.
        if (glyph == 0) {
            return std::nullopt;
        }
        glyphs.push_back(glyph);
    }
    if (!substituted || substituted->Any(glyphs)) {
        return std::nullopt;
    }
    return glyphs;
}

// Also leaves the glyph loaded in the face's slot, which Glyphs relies on to render it.
std::int64_t DirectFace::Face::AdvanceOf(FT_UInt glyph) const {
    if (FT_Load_Glyph(face, glyph, loadFlags) != 0) {
        return 0;
    }
    FT_GlyphSlot slot = face->glyph;
    // The linear advance is 16.16 and unhinted: 475136 (7.25 pixels) becomes 464. The hinted one
    // is rounded to whole pixels: 450 becomes 448, 7 pixels.
    return designAdvances ? slot->linearHoriAdvance >> 10 : ((slot->advance.x + 32) & -64);
}

// Defined here, where Face is complete, so that users of the header can hold a Found without
// knowing the type.
void DirectFace::FaceDeleter::operator()(Face* face) const {
    delete face;
}

DirectFace::Found DirectFace::Find(const tk::Font& font, FcConfig* config) {
    // Only the default font is tried: one without a name and not bold, looked up under kUiFamily.
    if (!font.Name.empty() || font.Bold) {
        return nullptr;
    }
    std::optional<ListedFace> listed = OnlyFaceOf(config, kUiFamily);
    if (!listed) {
        return nullptr;
    }
    Found found(new Face);
    found->font = font;
    found->listed = std::move(*listed);
    if (!found->Load()) {
        return nullptr;
    }
    return found;
}

// found must not be null.
const tk::Font& DirectFace::FontOf(const Found& found) {
    return found->font;
}

// Takes the face over; where it returns null, the face is closed with it.
std::unique_ptr<DirectFace> DirectFace::Open(Found found, int dpi, FcConfig* config) {
    if (!found) {
        return nullptr;
    }
    int pixels = PixelSizeOf(found->font.Size, dpi);
    if (pixels < 1 || pixels > kLargestBitmapPixels) {
        return nullptr;
    }
    std::optional<Rendering> rendering = RenderingOf(config, found->listed, pixels);
    if (!rendering || !found->SetSize(*rendering, pixels)) {
        return nullptr;
    }
    return std::unique_ptr<DirectFace>(new DirectFace(std::move(found)));
}

DirectFace::DirectFace(Found face) : face_(std::move(face)) {}
DirectFace::~DirectFace() = default;

std::optional<tk::PixelSize> DirectFace::Measure(const std::string& text) {
    std::optional<std::vector<FT_UInt>> glyphs = face_->GlyphsOf(text);
    if (!glyphs) {
        return std::nullopt;
    }
    std::int64_t width = 0;
    for (FT_UInt glyph : *glyphs) {
        width += face_->AdvanceOf(glyph);
    }
    // The width is rounded once, after the sum: three advances of 464 make 1392, so 22 pixels, not
    // three times 7. Ascent and descent are rounded apart, so that Glyphs can put its baseline on
    // the same whole row.
    return tk::PixelSize{RoundFixed(width), RoundFixed(face_->ascent) + RoundFixed(face_->descent)};
}

std::optional<QRegion> DirectFace::Glyphs(const std::string& text, tk::PixelSize box) {
    std::optional<std::vector<FT_UInt>> glyphs = face_->GlyphsOf(text);
    if (!glyphs) {
        return std::nullopt;
    }
    // At least one pixel each way, as an image without area would be null and could not be filled.
    QImage image(std::max(box.width, 1), std::max(box.height, 1),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    std::int64_t pen = 0;
    int baseline = RoundFixed(face_->ascent);
    for (FT_UInt glyph : *glyphs) {
        // Must come before the rendering below: it loads this glyph into the one slot the face
        // has.
        std::int64_t advance = face_->AdvanceOf(glyph);
        FT_GlyphSlot slot = face_->face->glyph;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0 ||
            slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
            return std::nullopt;
        }
        // The glyph starts at the whole pixel at or before the pen: a pen at 464 with a bearing of
        // 1 gives column 8. bitmap_top counts upwards from the baseline, rows count downwards.
        int left = FloorFixed(pen) + slot->bitmap_left;
        int top = baseline - slot->bitmap_top;
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // The cast keeps the product signed; with the unsigned row a negative pitch would turn
            // into a huge offset.
            const unsigned char* bits =
                bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                int x = left + static_cast<int>(column);
                int y = top + static_cast<int>(row);
                // The leftmost pixel is the highest bit: column 10 is bit 0x20 of byte 1. Parts of
                // a glyph outside the box, on any side, are dropped here.
                if ((bits[column >> 3] & (0x80 >> (column & 7))) != 0 && image.valid(x, y)) {
                    image.setPixel(x, y, 0xFF000000);
                }
            }
        }
        pen += advance;
    }
    // Only the alpha matters: the opaque pixels become the mask's set bits, and those the region.
    // QBitmap is a pixmap, so the QGuiApplication must exist by now.
    return QRegion(QBitmap::fromImage(image.createAlphaMask()));
}

}  // namespace zumetra::qt
