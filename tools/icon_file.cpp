// Writes the program icon, parsed from its XPM source, in the forms the packages need:
//   icon_file png SIZE OUTPUT   a square PNG of SIZE pixels (the Linux icon theme)
//   icon_file svg OUTPUT        the scalable icon
//   icon_file ico OUTPUT        the Windows executable's icon, every size Windows asks for
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ico_format.h"
#include "icon.h"
#include "icon_scaling.h"
#include "png_file.h"
#include "svg_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using zumetra::tk::Icon;
using zumetra::tools::ScaledIcon;

Bytes Ico(const Icon& icon) {
    std::vector<zumetra::tools::IcoImage> images;
    for (int size : {16, 24, 32, 48}) {
        images.push_back({size, size, zumetra::tools::IcoBitmap(ScaledIcon(icon, size, size))});
    }
    // A 256-pixel bitmap would be a quarter of a megabyte; Windows reads PNG at this size.
    images.push_back({256, 256, zumetra::tools::PngFile(ScaledIcon(icon, 256, 256))});
    return zumetra::tools::IcoFile(images);
}

int Usage() {
    std::cerr << "usage: icon_file png SIZE OUTPUT | svg OUTPUT | ico OUTPUT\n";
    return 2;
}

bool Write(const char* path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(data, static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}
bool Write(const char* path, const Bytes& bytes) {
    return Write(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    const Icon& icon = zumetra::tk::ProgramIcon();
    const std::string format = argc > 1 ? argv[1] : "";
    bool written = false;
    if (format == "png" && argc == 4) {
        int size = std::atoi(argv[2]);
        if (size < 1 || size > 1024) {
            return Usage();
        }
        written = Write(argv[3], zumetra::tools::PngFile(ScaledIcon(icon, size, size)));
    } else if (format == "svg" && argc == 3) {
        std::string svg = zumetra::tools::SvgFile(icon);
        written = Write(argv[2], svg.data(), svg.size());
    } else if (format == "ico" && argc == 3) {
        written = Write(argv[2], Ico(icon));
    } else {
        return Usage();
    }
    if (!written) {
        std::cerr << "icon_file: cannot write " << argv[argc - 1] << "\n";
        return 1;
    }
    return 0;
}
