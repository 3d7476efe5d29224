/*
 * Checks the settings file as text in both directions. FormatSettings is held to exact bytes;
 * ParseSettings is run over a table of well-formed and odd files, with its result flattened by
 * Parsed into name and value pairs. Parsing only splits lines and recognises keys, leaving the
 * values unjudged, so the last test hands every parsed value to its key's Take to close the circle
 * from Settings to text and back.
 */
#include "model/settings_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zumetra::model {
namespace {

// The recognised lines as (key, value) pairs, for comparing with a table.
std::vector<std::pair<std::string, std::string>> Parsed(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const SettingLine& line : ParseSettings(text)) {
        pairs.emplace_back(std::string(line.key->name), line.value);
    }
    return pairs;
}

TEST(FormatSettingsTest, SampleFileByteForByte) {
    std::string text = FormatSettings({-1200, -450, "yoko", 255, 120, 2});
    EXPECT_EQ(text,
              "WindowX=-1200\r\nWindowY=-450\r\nbdType=yoko\r\nbdColor=255\r\n"
              "bdWidth=120\r\nbdSize=2\r\n");
    // Six lines with two bytes of line end each: 15 + 14 + 13 + 13 + 13 + 10 = 78.
    EXPECT_EQ(text.size(), 78u);
}

TEST(FormatSettingsTest, FirstRunFileByteForByte) {
    std::string text = FormatSettings({0, 0, "both", 0, 75, 1});
    EXPECT_EQ(text,
              "WindowX=0\r\nWindowY=0\r\nbdType=both\r\nbdColor=0\r\nbdWidth=75\r\nbdSize=1\r\n");
    EXPECT_EQ(text.size(), 68u);
}

TEST(FormatSettingsTest, EmptyOrientationAndFractionalPositions) {
    // An empty orientation still gets its line, so the file has six lines whatever the values. No
    // float is exactly 13090.91, so the writer must stop at the digits that identify the stored
    // one instead of printing its full expansion.
    EXPECT_EQ(FormatSettings({13090.91f, -0.5f, "", 16777215, 300, 5}),
              "WindowX=13090.91\r\nWindowY=-0.5\r\nbdType=\r\nbdColor=16777215\r\n"
              "bdWidth=300\r\nbdSize=5\r\n");
}

TEST(ParseSettingsTest, TheSampleGivesItsSixLinesInFileOrder) {
    std::string sample =
        "WindowX=-1200\r\nWindowY=-450\r\nbdType=yoko\r\nbdColor=255\r\nbdWidth=120\r\nbdSize="
        "2\r\n";
    std::vector<SettingLine> lines = ParseSettings(sample);
    // Stops the test on a wrong count, since the indexing below needs all six lines.
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].key, &SettingKeys()[i]);
    }
    EXPECT_EQ(lines[2].value, "yoko");
    EXPECT_EQ(lines[5].value, "2");
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct ReaderCase {
    const char* name;
    // A std::string rather than a literal, so that a text can hold a NUL byte when built with its
    // length. In the literals a hex escape swallows any hex digits that follow it: "\xBF" may
    // stand before WindowX, but directly before bdType it would eat the b and the d.
    std::string text;
    Pairs lines;
};

// The rules behind the rows: CR, LF or the pair CR LF ends a line; the key is everything before
// the first '=' and must match exactly; the value runs to the next '=' or the line's end and is
// not trimmed. So "bdColor==255" gives bdColor an empty value, and "bdType= yoko" keeps its blank.
const ReaderCase kReaderCases[] = {
    {"zero bytes", "", {}},
    {"last line without a line end", "bdType=tate", {{"bdType", "tate"}}},
    {"LF line ends", "bdType=yoko\nbdSize=2\n", {{"bdType", "yoko"}, {"bdSize", "2"}}},
    {"lone CR line ends", "bdType=yoko\rbdSize=2\r", {{"bdType", "yoko"}, {"bdSize", "2"}}},
    {"mixed line ends",
     "bdType=yoko\r\nbdSize=2\nbdWidth=90\rbdColor=1",
     {{"bdType", "yoko"}, {"bdSize", "2"}, {"bdWidth", "90"}, {"bdColor", "1"}}},
    {"LF CR is two line ends", "bdType=yoko\n\rbdSize=2", {{"bdType", "yoko"}, {"bdSize", "2"}}},
    {"blank lines", "\r\n\r\nbdType=yoko\r\n\r\n\n\r", {{"bdType", "yoko"}}},
    {"UTF-8 byte-order mark first",
     "\xEF\xBB\xBFWindowX=-600\r\nbdType=tate\r\n",
     {{"WindowX", "-600"}, {"bdType", "tate"}}},
    {"byte-order mark past the start is part of the key", "\r\n\xEF\xBB\xBFWindowX=5\r\n", {}},
    {"half a byte-order mark", "\xEF\xBBWindowX=5\r\n", {}},
    {"repeated keys keep both in order",
     "WindowX=10\r\nbdType=yoko\r\nWindowX=20\r\n",
     {{"WindowX", "10"}, {"bdType", "yoko"}, {"WindowX", "20"}}},
    {"key case", "bdtype=yoko\r\nBDTYPE=tate\r\nwindowx=5\r\n", {}},
    {"blank before '='", "bdType =yoko\r\n", {}},
    // Kept as it stands; such a value is no orientation and no number, so it has no effect.
    {"blank after '='", "bdType= yoko\r\n", {{"bdType", " yoko"}}},
    {"blank before the key", " bdType=yoko\r\n", {}},
    {"empty key", "=yoko\r\n=\r\n", {}},
    {"no '='", "bdType yoko\r\n", {}},
    {"exactly a key", "bdType\r\nWindowX\r\n", {}},
    {"second '=' ends the value", "bdType=yoko=tate\r\n", {{"bdType", "yoko"}}},
    {"empty value", "bdType=\r\n", {{"bdType", ""}}},
    {"empty value before a second '='", "bdColor==255\r\n", {{"bdColor", ""}}},
    {"unknown keys",
     "[Zumetra]\r\nbdHeight=3\r\nWindowZ=1\r\nbdColor=255\r\n",
     {{"bdColor", "255"}}},
    {"tab in the value", "bdWidth=\t120\r\n", {{"bdWidth", "\t120"}}},
    {"NUL byte in the value",
     std::string("bdType=yo\0ko\r\n", 14),
     {{"bdType", std::string("yo\0ko", 5)}}},
};

TEST(ParseSettingsTest, ReaderCases) {
    for (const ReaderCase& c : kReaderCases) {
        EXPECT_EQ(Parsed(c.text), c.lines) << c.name;
    }
}

TEST(ParseSettingsTest, WhatIsWrittenReadsBack) {
    Settings saved{-1200, 13090.91f, "tate", 16777215, 10, 100};
    Settings read;
    // The text parsed here is a temporary that may be gone by the first turn of the loop, so a
    // line's value must hold its own characters.
    for (const SettingLine& line : ParseSettings(FormatSettings(saved))) {
        EXPECT_TRUE(line.key->Take(line.value, read)) << line.key->name;
    }
    // Exact equality, the fractional position included: 13090.91f has to survive as the same
    // float. The other numbers sit at ends of their ranges, where a check one too strict would
    // refuse them.
    EXPECT_EQ(read, saved);
}

}  // namespace
}  // namespace zumetra::model
