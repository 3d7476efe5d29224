// Feeds arbitrary bytes to the settings reader and checks what must hold for any file a user
// might hand-edit: the reader recognises only the six keys, its values are whole field texts,
// line ends of every kind split alike, and whatever the start-up derives from the values
// writes a file that reads back to the same settings.

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ruler_value.h"
#include "model/settings_schema.h"
#include "model/settings_text.h"

using namespace zumetra::model;

namespace {

// Unlike assert, this stays active in a build with NDEBUG. The abort ends the run, so the fuzzer
// keeps the input that broke the rule; detail is printed by length because a string_view need not
// end in a null.
void Check(bool holds, const char* what, std::string_view detail = {}) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s [%.*s]\n", what, static_cast<int>(detail.size()),
                     detail.data());
        std::abort();
    }
}

// Keys are compared by address, so two lines match only if they point at the same entry of the key
// table; order and repeated lines count too.
bool Matches(const std::vector<SettingLine>& a, const std::vector<SettingLine>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].value != b[i].value) {
            return false;
        }
    }
    return true;
}

// Every CR LF and lone CR turned into LF: the reader must split the result the same way.
std::string WithLfLineEnds(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            result += '\n';
            // A CR LF pair must give one LF, not two, so the LF after a CR is skipped: "a\r\n\rb"
            // becomes "a\n\nb".
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            result += text[i];
        }
    }
    return result;
}

// A second, independent statement of the number syntax: an optional minus, at least one digit and,
// if fraction is set, optionally a point with at least one digit after it. The whole text must be
// used up, so "-12.5" passes with fraction, while "5.", ".5", "+5" and "1e3" fail.
bool HasDecimalSyntax(std::string_view text, bool fraction) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i, ++digits;
    }
    if (digits == 0) {
        return false;
    }
    if (fraction && i < text.size() && text[i] == '.') {
        std::size_t start = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        if (i == start) {
            return false;
        }
    }
    return i == text.size();
}

// Compares ParseWhole with strtoll. As strtoll also takes leading spaces and a plus and stops
// quietly at the first stray character, its result counts only where HasDecimalSyntax holds.
void CheckWhole(const std::string& text) {
    std::optional<std::int64_t> whole = ParseWhole(text);
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise be
    // taken for this number's.
    errno = 0;
    long long reference = std::strtoll(text.c_str(), nullptr, 10);
    bool fits = HasDecimalSyntax(text, false) && errno != ERANGE;
    Check(whole.has_value() == fits, "ParseWhole accepts exactly the whole numbers", text);
    if (whole) {
        Check(*whole == reference, "ParseWhole gives the number", text);
        Check(ParseWhole(FormatWhole(*whole)) == whole, "FormatWhole reads back", text);
    }
    RulerValue value{text};
    std::optional<std::int16_t> int16 = value.ToInt16();
    std::optional<std::int32_t> int32 = value.ToInt32();
    if (int16) {
        // An empty optional is unequal to any value, so this also fails if ToInt32 refuses what
        // ToInt16 took.
        Check(int32 == *int16, "a 16-bit value is also a 32-bit value", text);
    }
    if (int32) {
        Check(whole == *int32, "a 32-bit value is the whole number", text);
        Check(value.ToSingle() == static_cast<float>(*int32), "a 32-bit value is a single", text);
    }
}

void CheckDecimal(const std::string& text) {
    std::optional<float> decimal = RulerValue(text).ToSingle();
    Check(decimal == ParseDecimal(text), "ToSingle of a text is ParseDecimal", text);
    if (!decimal) {
        // Refused: not the syntax, or out of single precision at either end.
        if (HasDecimalSyntax(text, true)) {
            errno = 0;
            float reference = std::strtof(text.c_str(), nullptr);
            // A refusal is right only where strtof leaves the range too: a 1 followed by 39 zeros
            // is beyond the largest float and gives infinity.
            Check(errno == ERANGE || !std::isfinite(reference), "ParseDecimal refuses a number",
                  text);
        }
        return;
    }
    Check(HasDecimalSyntax(text, true), "ParseDecimal accepts only the file's syntax", text);
    Check(std::isfinite(*decimal), "ParseDecimal is finite", text);
    Check(*decimal == std::strtof(text.c_str(), nullptr), "ParseDecimal rounds correctly", text);

    std::string written = FormatDecimal(*decimal);
    Check(written.find_first_not_of("-0123456789.") == std::string::npos,
          "FormatDecimal writes digits, sign and point only", written);
    std::optional<float> back = ParseDecimal(written);
    Check(back.has_value(), "FormatDecimal reads back", written);
    if (*decimal == std::trunc(*decimal)) {
        Check(written.find('.') == std::string::npos, "a whole value has no point", written);
        Check(*back == *decimal, "a whole value reads back exactly", written);
    } else {
        // Significant digits start at the first nonzero one, so the zeros of "0.0012" do not
        // count, nor does the point: "12.5" has three.
        std::size_t first = written.find_first_of("123456789");
        std::size_t digits = 0;
        for (std::size_t i = first; i < written.size(); ++i) {
            digits += written[i] != '.';
        }
        Check(digits <= 7, "at most 7 significant digits", written);
        // Correctly rounded: within half a unit of the 7th significant digit of the value.
        double exact = *decimal;
        // The place value of the 7th significant digit: for 12.345 the logarithm's floor is 1, so
        // the unit is 10^-5 and the error may reach 0.000005. Zero is a whole value and never gets
        // here, which keeps the logarithm finite.
        double unit = std::pow(10.0, std::floor(std::log10(std::fabs(exact))) - 6);
        double error = std::fabs(std::strtod(written.c_str(), nullptr) - exact);
        // The factor just above 1 leaves room for the rounding of the double arithmetic itself.
        Check(error <= 0.5 * unit * (1 + 1e-9), "FormatDecimal rounds to 7 significant digits",
              written);
    }
    // Seven digits do not always identify a float, so back may differ from decimal; what must hold
    // is that writing back once more loses nothing further.
    Check(ParseDecimal(FormatDecimal(*back)) == back,
          "a written position is written the same again", written);
}

// The settings of a file FileSave wrote, as the next start-up applies them.
Settings ReadBack(const std::string& file) {
    std::vector<SettingLine> lines = ParseSettings(file);
    // This has to come first: the loop below uses the line's index for the key table as well.
    Check(lines.size() == SettingKeys().size(), "the saved file has six lines", file);
    Settings settings;
    RulerState state;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SettingKey& key = SettingKeys()[i];
        Check(lines[i].key == &key, "the six lines are in order", file);
        // Keys with a stored member pass through RulerState and reach the settings only in
        // ApplyStoredSettings, after the loop; the others are taken into the settings directly.
        if (key.stored != nullptr) {
            state.*key.stored = RulerValue(lines[i].value);
        } else {
            Check(key.Take(lines[i].value, settings), "positions read back", file);
        }
    }
    ApplyStoredSettings(state, settings);
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<SettingLine> lines = ParseSettings(text);

    std::string rewritten;
    RulerState state;
    Settings saved;
    for (const SettingLine& line : lines) {
        Check(line.key == SettingKeyNamed(line.key->name), "every key is one of the six");
        // Without this the rewritten text below could split into other lines than those it was
        // built from.
        Check(line.value.find_first_of("\r\n=") == std::string::npos,
              "a value holds no line end and no '='", line.value);
        std::string field = std::string(line.key->name) + "=" + line.value;
        Check(text.find(field) != std::string_view::npos, "a line is key, '=' and value", field);
        rewritten += field + "\r\n";

        CheckWhole(line.value);
        CheckDecimal(line.value);
        // When a stored key occurs twice, the later line replaces the earlier value. The result of
        // Take is ignored here, since arbitrary text may be refused; ReadBack insists on it, as
        // its file was written by FormatSettings.
        if (line.key->stored != nullptr) {
            state.*line.key->stored = RulerValue(line.value);
        } else {
            line.key->Take(line.value, saved);
        }
    }
    Check(Matches(ParseSettings(WithLfLineEnds(text)), lines), "CR LF, CR and LF split alike");
    Check(Matches(ParseSettings(rewritten), lines), "the recognised lines read back as they are");

    // What the start-up would apply, saved and read again, gives the same settings.
    ApplyStoredSettings(state, saved);
    Check(saved.bdType == "both" || saved.bdType == "yoko" || saved.bdType == "tate",
          "orientation is one of the three");
    Check(saved.bdColor >= 0 && saved.bdColor <= 0xFFFFFF, "colour is 24-bit");
    Check(saved.bdWidth >= 10 && saved.bdWidth <= 300, "spacing is 10 to 300");
    Check(saved.bdSize >= 1 && saved.bdSize <= 100, "thickness is 1 to 100");

    std::string first = FormatSettings(saved);
    Settings reread = ReadBack(first);
    Check(reread.bdType == saved.bdType, "orientation reads back", first);
    Check(reread.bdColor == saved.bdColor, "colour reads back", first);
    Check(reread.bdWidth == saved.bdWidth, "spacing reads back", first);
    Check(reread.bdSize == saved.bdSize, "thickness reads back", first);
    std::string second = FormatSettings(reread);
    // The comparison starts from the second text, not the first, because the first save may still
    // round a position to 7 digits; from then on the text must stay the same.
    Check(FormatSettings(ReadBack(second)) == second, "a saved file saved again is the same",
          second);
    return 0;
}
