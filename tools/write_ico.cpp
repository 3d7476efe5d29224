// Writes the program icon as a Windows .ico file, for the executable's resources. Runs on
// the building machine, also when the program is cross-built.
#include <cstdio>
#include <fstream>

#include "ico_format.h"
#include "icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico\n", argv[0]);
        return 2;
    }
    std::vector<std::uint8_t> bytes = zumetra::win32::IcoFile(zumetra::tk::ProgramIcon());
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
