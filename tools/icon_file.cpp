// Writes the program icon, parsed from its XPM sources, in the forms the packages need:
//   icon_file png SIZE OUTPUT              a square PNG of SIZE pixels (the Linux icon theme)
//   icon_file ico OUTPUT PNG48 PNG256      the Windows executable's icon, every size Windows
//                                          asks for: the small ones from the XPMs, 48 and 256
//                                          the PNGs rendered from resources/zumetra.svg
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/icon.h"
#include "tools/ico_format.h"
#include "tools/icon_sizes.h"
#include "tools/png_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using zumetra::tools::ProgramIconAt;

std::optional<Bytes> Read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

// The large sizes go in as the PNG files they are, which Windows reads from Vista on.
std::optional<Bytes> Ico(const char* png48, const char* png256) {
    std::vector<zumetra::tools::IcoImage> images;
    for (int size : {16, 24, 32}) {
        images.push_back({size, size, zumetra::tools::IcoBitmap(ProgramIconAt(size))});
    }
    for (auto [size, path] : {std::pair{48, png48}, std::pair{256, png256}}) {
        auto png = Read(path);
        if (!png) {
            std::cerr << "icon_file: cannot read " << path << "\n";
            return std::nullopt;
        }
        images.push_back({size, size, std::move(*png)});
    }
    return zumetra::tools::IcoFile(images);
}

int Usage() {
    std::cerr << "usage: icon_file png SIZE OUTPUT | ico OUTPUT PNG48 PNG256\n";
    return 2;
}

bool Write(const char* path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string format = argc > 1 ? argv[1] : "";
    bool written = false;
    if (format == "png" && argc == 4) {
        int size = std::atoi(argv[2]);
        if (size < 1 || size > 1024) {
            return Usage();
        }
        written = Write(argv[3], zumetra::tools::PngFile(ProgramIconAt(size)));
    } else if (format == "ico" && argc == 5) {
        auto ico = Ico(argv[3], argv[4]);
        if (!ico) {
            return 1;
        }
        written = Write(argv[2], *ico);
    } else {
        return Usage();
    }
    if (!written) {
        std::cerr << "icon_file: cannot write " << argv[argc - 1] << "\n";
        return 1;
    }
    return 0;
}
