// Writes the program icon, parsed from its XPM sources, in the forms the packages need:
//   icon_file png SIZE OUTPUT   a square PNG of SIZE pixels (the Linux icon theme)
//   icon_file ico OUTPUT        the Windows executable's icon, every size Windows asks for
// The scalable icon is drawn by hand as resources/zumetra.svg.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ico_format.h"
#include "icon.h"
#include "icon_sizes.h"
#include "png_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using zumetra::tools::ProgramIconAt;

Bytes Ico() {
    std::vector<zumetra::tools::IcoImage> images;
    for (int size : {16, 24, 32, 48}) {
        images.push_back({size, size, zumetra::tools::IcoBitmap(ProgramIconAt(size))});
    }
    // A 256-pixel bitmap would be a quarter of a megabyte; Windows reads PNG at this size.
    images.push_back({256, 256, zumetra::tools::PngFile(ProgramIconAt(256))});
    return zumetra::tools::IcoFile(images);
}

int Usage() {
    std::cerr << "usage: icon_file png SIZE OUTPUT | ico OUTPUT\n";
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
    } else if (format == "ico" && argc == 3) {
        written = Write(argv[2], Ico());
    } else {
        return Usage();
    }
    if (!written) {
        std::cerr << "icon_file: cannot write " << argv[argc - 1] << "\n";
        return 1;
    }
    return 0;
}
