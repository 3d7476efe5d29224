/*
 * Pins down how a RulerValue, which may be empty, a number or a text, converts to text and to
 * three numeric types, and how numbers are written as decimals. A numeric conversion gives a value
 * only when the target type can take it, and otherwise an empty optional. The later tests run
 * FormatDecimal and ParseDecimal against each other, so that what is written can be read again and
 * written the same way.
 */
#include "model/ruler_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace zumetra::model {
namespace {

// Empty is not the same as the empty text: here every numeric conversion gives zero, while the ""
// row of kTextCases expects all three to be refused.
TEST(RulerValueTest, EmptyReadsAsZeroAndAsTheEmptyText) {
    RulerValue empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsText());
    EXPECT_EQ(empty.ToText(), "");
    EXPECT_EQ(empty.ToInt16(), 0);
    EXPECT_EQ(empty.ToInt32(), 0);
    EXPECT_EQ(empty.ToSingle(), 0.0f);
}

TEST(RulerValueTest, NumbersReadInTheirFileForm) {
    // The braced types choose which numeric constructor runs, so each kind of stored number is
    // covered.
    EXPECT_EQ(RulerValue(std::int16_t{-75}).ToText(), "-75");
    EXPECT_EQ(RulerValue(std::int32_t{255}).ToText(), "255");
    EXPECT_EQ(RulerValue(-1200.0f).ToText(), "-1200");
    EXPECT_EQ(RulerValue(12.5f).ToText(), "12.5");
    EXPECT_FALSE(RulerValue(std::int16_t{1}).IsText());
}

TEST(RulerValueTest, NumbersNarrowOnlyWhenTheyFit) {
    EXPECT_EQ(RulerValue(std::int32_t{32767}).ToInt16(), 32767);
    EXPECT_EQ(RulerValue(std::int32_t{-32768}).ToInt16(), -32768);
    EXPECT_EQ(RulerValue(std::int32_t{32768}).ToInt16(), std::nullopt);
    EXPECT_EQ(RulerValue(std::int16_t{-5}).ToInt32(), -5);
    EXPECT_EQ(RulerValue(std::int16_t{-5}).ToSingle(), -5.0f);

    // A float converts to an integer only if it is whole and in range: 3 passes, 1.5 has a
    // fraction, and 40000 is too big for 16 bits but fits in 32.
    EXPECT_EQ(RulerValue(3.0f).ToInt16(), 3);
    EXPECT_EQ(RulerValue(1.5f).ToInt16(), std::nullopt);
    EXPECT_EQ(RulerValue(40000.0f).ToInt16(), std::nullopt);
    EXPECT_EQ(RulerValue(40000.0f).ToInt32(), 40000);
    // Far beyond any integer type: must be refused, not cast.
    EXPECT_EQ(RulerValue(1e30f).ToInt32(), std::nullopt);
    EXPECT_EQ(RulerValue(-1e30f).ToInt16(), std::nullopt);
    // Casting an infinity, a NaN or an out-of-range float to an integer is undefined behaviour in
    // C++, so the range has to be tested before the cast.
    EXPECT_EQ(RulerValue(std::numeric_limits<float>::infinity()).ToInt32(), std::nullopt);
    EXPECT_EQ(RulerValue(std::numeric_limits<float>::quiet_NaN()).ToInt32(), std::nullopt);
}

// The strict number syntax: what FileSave writes converts, nothing else does.
struct TextCase {
    const char* text;
    // In these three fields nullopt means that the conversion must be refused, not that the case
    // is left unchecked.
    std::optional<std::int16_t> int16;
    std::optional<std::int32_t> int32;
    std::optional<float> single;
};

// The integer columns go by the spelling as well as the value: "75.0" is refused as an integer
// although RulerValue(3.0f) converts. Leading zeros do not count towards the size, so the 24-digit
// 255 still fits. 2147483647.0f rounds to 2147483648, which is why that row and the 2147483648 row
// expect the same float.
const TextCase kTextCases[] = {
    {"0", 0, 0, 0.0f},
    {"75", 75, 75, 75.0f},
    {"-1200", -1200, -1200, -1200.0f},
    {"-0", 0, 0, 0.0f},
    {"075", 75, 75, 75.0f},
    {"000000000000000000000255", 255, 255, 255.0f},
    {"32767", 32767, 32767, 32767.0f},
    {"-32768", -32768, -32768, -32768.0f},
    {"32768", std::nullopt, 32768, 32768.0f},
    {"-32769", std::nullopt, -32769, -32769.0f},
    {"16777215", std::nullopt, 16777215, 16777215.0f},
    {"2147483647", std::nullopt, 2147483647, 2147483647.0f},
    {"-2147483648", std::nullopt, -2147483648, -2147483648.0f},
    {"2147483648", std::nullopt, std::nullopt, 2147483648.0f},
    {"99999999999999999999", std::nullopt, std::nullopt, 1e20f},
    {"1.5", std::nullopt, std::nullopt, 1.5f},
    {"-1200.25", std::nullopt, std::nullopt, -1200.25f},
    {"75.0", std::nullopt, std::nullopt, 75.0f},
    {"", std::nullopt, std::nullopt, std::nullopt},
    {"-", std::nullopt, std::nullopt, std::nullopt},
    {" 75", std::nullopt, std::nullopt, std::nullopt},
    {"75 ", std::nullopt, std::nullopt, std::nullopt},
    {"7 5", std::nullopt, std::nullopt, std::nullopt},
    {"\t75", std::nullopt, std::nullopt, std::nullopt},
    {"+75", std::nullopt, std::nullopt, std::nullopt},
    {"--75", std::nullopt, std::nullopt, std::nullopt},
    {"- 75", std::nullopt, std::nullopt, std::nullopt},
    {"1e2", std::nullopt, std::nullopt, std::nullopt},
    {"1E2", std::nullopt, std::nullopt, std::nullopt},
    {"0x4B", std::nullopt, std::nullopt, std::nullopt},
    {"&H4B", std::nullopt, std::nullopt, std::nullopt},
    {"1,5", std::nullopt, std::nullopt, std::nullopt},
    {"1.", std::nullopt, std::nullopt, std::nullopt},
    {".5", std::nullopt, std::nullopt, std::nullopt},
    {"1.2.3", std::nullopt, std::nullopt, std::nullopt},
    {"1.-5", std::nullopt, std::nullopt, std::nullopt},
    {"inf", std::nullopt, std::nullopt, std::nullopt},
    {"nan", std::nullopt, std::nullopt, std::nullopt},
    {"75abc", std::nullopt, std::nullopt, std::nullopt},
    {"\xef\xbc\x97\xef\xbc\x95", std::nullopt, std::nullopt, std::nullopt},  // full-width 75
    // 1e39, beyond single precision: it would not be finite.
    {"1000000000000000000000000000000000000000", std::nullopt, std::nullopt, std::nullopt},
};

TEST(RulerValueTest, TextsConvertByTheStrictNumberSyntax) {
    for (const TextCase& c : kTextCases) {
        RulerValue value{std::string(c.text)};
        EXPECT_TRUE(value.IsText());
        // The text comes back unchanged even when no number can be read from it.
        EXPECT_EQ(value.ToText(), c.text);
        EXPECT_EQ(value.ToInt16(), c.int16) << '"' << c.text << '"';
        EXPECT_EQ(value.ToInt32(), c.int32) << '"' << c.text << '"';
        // The floats are compared exactly, so parsing must land on the same float as the
        // compiler's literal.
        EXPECT_EQ(value.ToSingle(), c.single) << '"' << c.text << '"';
    }
}

TEST(FormatDecimalTest, WholeValuesHaveNoPoint) {
    EXPECT_EQ(FormatDecimal(0.0f), "0");
    // Negative zero loses its sign, so it is written just like zero.
    EXPECT_EQ(FormatDecimal(-0.0f), "0");
    EXPECT_EQ(FormatDecimal(-1200.0f), "-1200");
    EXPECT_EQ(FormatDecimal(15360.0f), "15360");
    EXPECT_EQ(FormatDecimal(16777216.0f), "16777216");
    // Whole values are not cut to seven digits: this is the exact value of the float nearest to
    // 1e20, written out in full.
    EXPECT_EQ(FormatDecimal(1e20f), "100000002004087734272");
}

TEST(FormatDecimalTest, FractionsKeepAtMostSevenSignificantDigitsAndReadBack) {
    struct Case {
        float value;
        const char* text;
    };
    // Values with a fraction are rounded to seven significant digits, and trailing zeros are then
    // dropped: 1.0000001 becomes 1.000000 and so "1". Zeros before the first significant digit do
    // not count, so 0.00012345678 keeps 1234568. Rounding can remove the fraction altogether, as
    // 1234567.5 shows.
    const Case cases[] = {
        {0.5f, "0.5"},
        {-0.5f, "-0.5"},
        {12.25f, "12.25"},
        {-1200.5f, "-1200.5"},
        {0.1f, "0.1"},
        {13090.91f, "13090.91"},
        {-13090.91f, "-13090.91"},
        {1234567.5f, "1234568"},
        {1.0000001f, "1"},
        {0.00012345678f, "0.0001234568"},
        {0.99999994f, "0.9999999"},
        {9.999999f, "9.999999"},
        {0.0009999999f, "0.0009999999"},
        {1e-7f, "0.0000001"},
    };
    for (const Case& c : cases) {
        std::string text = FormatDecimal(c.value);
        EXPECT_EQ(text, c.text) << c.value;
        // An exponent would make the text unreadable, since the strict syntax refuses forms such
        // as "1e2".
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        // This has to be an ASSERT because the next check dereferences the result; a failure ends
        // the whole test, not just this case.
        ASSERT_TRUE(ParseDecimal(text).has_value()) << text;
        // What is written reads back to the value that writes the same text again.
        EXPECT_EQ(FormatDecimal(*ParseDecimal(text)), text);
    }
}

TEST(FormatDecimalTest, SevenDigitPositionsReadBackExactly) {
    for (const char* text : {"-1200.5", "13090.91", "0.1", "1234.567", "-0.0625", "7.5"}) {
        std::optional<float> value = ParseDecimal(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(FormatDecimal(*value), text);
        EXPECT_EQ(ParseDecimal(FormatDecimal(*value)), value) << text;
    }
}

// These are spellings that the strict syntax accepts: no plus sign, padding or digit grouping, and
// the lowest 16-bit value keeps its minus.
TEST(FormatWholeTest, DigitsWithALeadingMinusOnly) {
    EXPECT_EQ(FormatWhole(0), "0");
    EXPECT_EQ(FormatWhole(255), "255");
    EXPECT_EQ(FormatWhole(-32768), "-32768");
    EXPECT_EQ(FormatWhole(16777215), "16777215");
}

}  // namespace
}  // namespace zumetra::model
