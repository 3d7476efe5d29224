// The command line is answered before Qt starts: what each argument list prints, where, and with
// which status, and that no argument starts the ruler.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "qt/command_line.h"

namespace zumetra::qt {
namespace {

std::optional<CommandLineAnswer> Answer(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "zumetra");
    return AnswerTo(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineTest, NoArgumentStartsTheRuler) {
    EXPECT_FALSE(Answer({}).has_value());
}

TEST(CommandLineTest, EachArgumentListGetsItsAnswer) {
    const std::string version = "zumetra " ZUMETRA_VERSION "\n";
    struct Case {
        std::vector<const char*> arguments;
        std::string startOfText;
        bool toStandardError;
        int status;
    };
    const Case cases[] = {
        {{"--help"}, "Usage: zumetra [--help | --version]\n", false, 0},
        {{"-h"}, "Usage: zumetra", false, 0},
        {{"--version"}, version, false, 0},
        {{"-v"}, version, false, 0},
        // Help wins over the version, whatever the order.
        {{"-v", "--help"}, "Usage: zumetra", false, 0},
        {{"--display"}, "zumetra: unknown argument \"--display\"", true, 2},
        // The first wrong argument is named, also after a right one.
        {{"-v", "extra", "more"}, "zumetra: unknown argument \"extra\"", true, 2},
        {{"--help="}, "zumetra: unknown argument \"--help=\"", true, 2},
        {{"-H"}, "zumetra: unknown argument \"-H\"", true, 2},
        {{""}, "zumetra: unknown argument \"\"", true, 2},
        {{"--"}, "zumetra: unknown argument \"--\"", true, 2},
        // A line break or escape in the argument cannot break the one line.
        {{"a\nb\x1b"}, "zumetra: unknown argument \"a\\x0Ab\\x1B\"", true, 2},
        // Nor can a byte a terminal might take for the start of a sequence (C1 CSI, UTF-8).
        {{"\x7f\x9b\xc3\xa9\xff"},
         "zumetra: unknown argument \"\\x7F\\x9B\\xC3\\xA9\\xFF\"",
         true,
         2},
    };
    for (const Case& c : cases) {
        std::string shown = c.arguments.front();
        auto answer = Answer(c.arguments);
        ASSERT_TRUE(answer.has_value()) << shown;
        EXPECT_EQ(answer->text.substr(0, c.startOfText.size()), c.startOfText) << shown;
        EXPECT_EQ(answer->toStandardError, c.toStandardError) << shown;
        EXPECT_EQ(answer->status, c.status) << shown;
        if (c.toStandardError) {
            EXPECT_EQ(answer->text.find('\n'), answer->text.size() - 1) << shown;
        }
    }
}

// What Tell wrote to its two streams and the status it gave.
struct Told {
    std::string output, errors;
    int status;
};

std::string ReadBack(std::FILE* stream) {
    std::rewind(stream);
    std::string text;
    for (int c; (c = std::fgetc(stream)) != EOF;) {
        text += static_cast<char>(c);
    }
    return text;
}

Told TellInto(const CommandLineAnswer& answer, std::FILE* output) {
    std::FILE* errors = std::tmpfile();
    int status = Tell(answer, output, errors);
    Told told{"", ReadBack(errors), status};
    std::fclose(errors);
    return told;
}

TEST(CommandLineTest, AnAnswerWrittenKeepsItsStatus) {
    for (const char* argument : {"--version", "--bogus"}) {
        auto answer = Answer({argument});
        std::FILE* output = std::tmpfile();
        Told told = TellInto(*answer, output);
        std::string written = ReadBack(output);
        std::fclose(output);
        EXPECT_EQ(told.status, answer->status) << argument;
        EXPECT_EQ(answer->toStandardError ? told.errors : written, answer->text) << argument;
    }
}

TEST(CommandLineTest, AHelpThatCannotBeWrittenIsAFailureSaidOnOneLine) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    Told told = TellInto(*Answer({"--help"}), full);
    std::fclose(full);
    EXPECT_EQ(told.status, 1);
    EXPECT_EQ(told.errors, "zumetra: cannot write to standard output: No space left on device\n");
}

}  // namespace
}  // namespace zumetra::qt
