#include "qt/command_line.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace zumetra::qt {
namespace {

constexpr std::string_view kUsage =
    "Usage: zumetra [--help | --version]\n"
    "Zumetra lays a ruler over the screen: a horizontal and a vertical scale from an orange\n"
    "square, always on top; the rest of the screen stays visible and takes the clicks.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "Drag a tick or the orange square with the left button to move the ruler. The small\n"
    "scroll bar on the square sets the distance between the ticks (10 to 300 twips). The\n"
    "right button on a tick or the square opens the menu: the scales, the line thickness and\n"
    "colour, the version box and exit (its texts are Japanese). After a press on the ruler\n"
    "the arrow keys move it by a pixel, by ten with Shift, and the menu key or Shift+F10\n"
    "opens the menu.\n"
    "\n"
    "On exit the ruler keeps its place and settings in Zumetra.ini in the current directory,\n"
    "the one it was started in, and reads them back at the next start.\n";

// The argument as it can be shown on one line in any terminal: control characters and every
// byte above ASCII as \xNN, so that no terminal takes a stray byte for the start of a sequence.
std::string Shown(std::string_view argument) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string shown;
    for (char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            shown += {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace

std::optional<CommandLineAnswer> AnswerTo(int argc, const char* const* argv) {
    if (argc < 2) {
        return std::nullopt;
    }
    bool help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument != "--version" && argument != "-v") {
            return CommandLineAnswer{"zumetra: unknown argument \"" + Shown(argument) +
                                         "\" (zumetra --help shows the usage)\n",
                                     true, 2};
        }
    }
    if (help) {
        return CommandLineAnswer{std::string(kUsage), false, 0};
    }
    return CommandLineAnswer{"zumetra " ZUMETRA_VERSION "\n", false, 0};
}

int Tell(const CommandLineAnswer& answer, std::FILE* output, std::FILE* errors) {
    std::FILE* stream = answer.toStandardError ? errors : output;
    if (std::fputs(answer.text.c_str(), stream) >= 0 && std::fflush(stream) == 0) {
        return answer.status;
    }
    // A help or version that did not arrive is no success; a wrong argument keeps its status.
    if (stream == output) {
        std::fprintf(errors, "zumetra: cannot write to standard output: %s\n",
                     std::strerror(errno));
        return 1;
    }
    return answer.status;
}

}  // namespace zumetra::qt
