#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zumetra::model {

// A field of the shared ruler state: empty, a number or a text. Texts come from the
// settings file and are converted only where they are used.
class RulerValue {
  public:
    RulerValue() = default;
    RulerValue(std::int16_t v) : value_(v) {}
    RulerValue(std::int32_t v) : value_(v) {}
    RulerValue(float v) : value_(v) {}
    RulerValue(std::string v) : value_(std::move(v)) {}
    RulerValue(const char* v) : value_(std::string(v)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsText() const { return std::holds_alternative<std::string>(value_); }

    // The empty value reads as the empty text; numbers read in the form the settings file uses.
    std::string ToText() const;
    // The empty value reads as 0; a text converts only when it is a whole decimal number in range.
    std::optional<std::int16_t> ToInt16() const;
    std::optional<std::int32_t> ToInt32() const;
    // Accepts a decimal fraction as well; the result is always finite.
    std::optional<float> ToSingle() const;

    bool operator==(const RulerValue&) const = default;

  private:
    std::variant<std::monostate, std::int16_t, std::int32_t, float, std::string> value_;
};

// Strict number syntax of the settings file: an optional '-', decimal digits and, for
// ParseDecimal only, an optional '.' followed by digits. No blanks, '+', exponents or hex.
std::optional<std::int64_t> ParseWhole(std::string_view text);
std::optional<float> ParseDecimal(std::string_view text);

// Text forms written to the settings file.
std::string FormatWhole(std::int64_t value);
// Whole values without a decimal point; others with at most 7 significant digits, never
// an exponent, always '.' as the separator.
std::string FormatDecimal(float value);

}  // namespace zumetra::model
