#pragma once

#include <cstdio>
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

// Writes the answer where it goes and gives the exit status: 1, with one line on errors, when
// the text could not be written to output (a closed or full standard output).
int Tell(const CommandLineAnswer& answer, std::FILE* output = stdout, std::FILE* errors = stderr);

}  // namespace zumetra::qt
