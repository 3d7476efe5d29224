/*
 * Builds a PNG file in memory: the signature, then the IHDR, IDAT and IEND chunks in the order the
 * format requires. PngFile lays out the header and the raw rows, Compressed packs all rows into
 * one zlib stream, and PutChunk frames each payload with its length and checksum.
 */
#include "tools/png_file.h"

#include <zlib.h>

#include <stdexcept>

namespace zumetra::tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutBig32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

void PutChunk(Bytes& png, const char* type, const Bytes& data) {
    PutBig32(png, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so the start is taken after
    // the length is written.
    std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBig32(png, static_cast<std::uint32_t>(
                      crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

Bytes Compressed(const Bytes& raw) {
    // The worst-case size, so the buffer is large enough; compress2 then overwrites it with the
    // length really used, and the resize drops the rest.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("cannot compress the icon");
    }
    out.resize(size);
    return out;
}

}  // namespace

std::vector<std::uint8_t> PngFile(const tk::Icon& icon) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig32(header, static_cast<std::uint32_t>(icon.width));
    PutBig32(header, static_cast<std::uint32_t>(icon.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    PutChunk(png, "IHDR", header);
    Bytes raw;
    for (int y = 0; y < icon.height; ++y) {
        raw.push_back(0);  // no filter: deflate finds the repeats of a scaled-up pixel image
        for (int x = 0; x < icon.width; ++x) {
            std::uint32_t argb = icon.pixels[static_cast<std::size_t>(y * icon.width + x)];
            // PNG wants alpha last: 0x80FF0000, a half-transparent red, is written as FF 00 00 80.
            raw.insert(raw.end(),
                       {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                        static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)});
        }
    }
    PutChunk(png, "IDAT", Compressed(raw));
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace zumetra::tools
