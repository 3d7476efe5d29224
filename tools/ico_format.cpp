#include "tools/ico_format.h"

namespace zumetra::tools {
namespace {

class Writer {
  public:
    void U8(unsigned v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void U16(unsigned v) {
        U8(v & 0xFF);
        U8(v >> 8 & 0xFF);
    }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    std::vector<std::uint8_t> bytes;
};

// The directory stores sizes in one byte each; 0 stands for 256.
unsigned DirectorySize(int pixels) {
    return pixels >= 256 ? 0 : static_cast<unsigned>(pixels);
}

}  // namespace

std::vector<std::uint8_t> IcoBitmap(const tk::Icon& icon) {
    const auto w = static_cast<std::uint32_t>(icon.width);
    const auto h = static_cast<std::uint32_t>(icon.height);
    const std::uint32_t maskStride = (w + 31) / 32 * 4;

    Writer out;
    out.U32(40);  // BITMAPINFOHEADER; the height counts the image and its mask
    out.U32(w);
    out.U32(h * 2);
    out.U16(1);
    out.U16(32);
    for (int i = 0; i < 6; ++i) {
        out.U32(0);
    }
    // Rows bottom-up, pixels as blue, green, red, alpha.
    for (std::uint32_t y = h; y-- > 0;) {
        for (std::uint32_t x = 0; x < w; ++x) {
            out.U32(icon.pixels[y * w + x]);
        }
    }
    // The mask: a set bit is a transparent pixel.
    for (std::uint32_t y = h; y-- > 0;) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (std::uint32_t x = 0; x < w; ++x) {
            if ((icon.pixels[y * w + x] >> 24) == 0) {
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.bytes.insert(out.bytes.end(), row.begin(), row.end());
    }
    return out.bytes;
}

std::vector<std::uint8_t> IcoFile(const std::vector<IcoImage>& images) {
    Writer out;
    out.U16(0);  // reserved
    out.U16(1);  // an icon
    out.U16(static_cast<unsigned>(images.size()));
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const IcoImage& image : images) {
        out.U8(DirectorySize(image.width));
        out.U8(DirectorySize(image.height));
        out.U8(0);  // no palette
        out.U8(0);
        out.U16(1);   // planes
        out.U16(32);  // bits per pixel
        out.U32(static_cast<std::uint32_t>(image.data.size()));
        out.U32(offset);
        offset += static_cast<std::uint32_t>(image.data.size());
    }
    for (const IcoImage& image : images) {
        out.bytes.insert(out.bytes.end(), image.data.begin(), image.data.end());
    }
    return out.bytes;
}

std::vector<std::uint8_t> IcoFile(const tk::Icon& icon) {
    return IcoFile({IcoImage{icon.width, icon.height, IcoBitmap(icon)}});
}

}  // namespace zumetra::tools
