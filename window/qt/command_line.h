#pragma once

#include <optional>
#include <string>

namespace zumetra::qt {

// What the program answers instead of starting the ruler: the text, where it goes and the exit
// status.
struct CommandLineAnswer {
    std::string text;
    bool toStandardError = false;
    int status = 0;
};

// The answer to the arguments, decided before Qt or any file is touched; none when there is
// no argument and the ruler should start.
std::optional<CommandLineAnswer> AnswerTo(int argc, const char* const* argv);

}  // namespace zumetra::qt
