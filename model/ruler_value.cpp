#include "model/ruler_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zumetra::model {
namespace {

// The empty text is refused here, which is what makes the parsers reject "-", "5." and ".5".
bool AllDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Removes one '-' at most, so "--5" becomes "-5" and then fails the digit check.
std::string_view WithoutSign(std::string_view text) {
    return !text.empty() && text.front() == '-' ? text.substr(1) : text;
}

// The comparison is made in 64 bits before the cast: 40000 as a 16-bit number gives nothing
// instead of wrapping to -25536.
template <class Int>
std::optional<Int> Narrow(std::optional<std::int64_t> wide) {
    if (!wide || *wide < std::numeric_limits<Int>::min() ||
        *wide > std::numeric_limits<Int>::max()) {
        return std::nullopt;
    }
    return static_cast<Int>(*wide);
}

template <class Int>
std::optional<Int> NumberAs(const auto& value) {
    using T = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<T, std::monostate>) {
        return Int{0};
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Narrow<Int>(ParseWhole(value));
    } else if constexpr (std::is_same_v<T, float>) {
        // Only a whole value inside the 64-bit range may be cast; Narrow checks the rest.
        if (!(std::fabs(value) < 9e18f) || value != std::trunc(value)) {
            // NaN and the infinities end here as well: the size test is negated, so a comparison
            // that is false for NaN refuses it. 2.5 fails the truncation test.
            return std::nullopt;
        }
        return Narrow<Int>(static_cast<std::int64_t>(value));
    } else {
        return Narrow<Int>(static_cast<std::int64_t>(value));
    }
}

}  // namespace

std::optional<std::int64_t> ParseWhole(std::string_view text) {
    if (!AllDigits(WithoutSign(text))) {
        return std::nullopt;
    }
    std::int64_t result = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    // Digits alone do not guarantee success: a number too big for 64 bits sets ec. Leading zeros
    // are fine, so "007" gives 7.
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return result;
}

// Splits at the first '.' and checks both sides as digits. "1.2.3" fails because the right side,
// "2.3", still holds a dot; without a dot the whole text is the left side.
std::optional<float> ParseDecimal(std::string_view text) {
    std::string_view digits = WithoutSign(text);
    auto dot = digits.find('.');
    if (!AllDigits(digits.substr(0, dot)) ||
        (dot != std::string_view::npos && !AllDigits(digits.substr(dot + 1)))) {
        return std::nullopt;
    }
    float result = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::fixed);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(result)) {
        return std::nullopt;
    }
    return result;
}

// The longest 64-bit number takes 20 characters with its sign, so the buffer cannot run out and ec
// needs no check.
std::string FormatWhole(std::int64_t value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string FormatDecimal(float value) {
    // The size limit keeps the cast inside the 64-bit range. Negative zero also passes through
    // here and comes out as "0".
    if (value == std::trunc(value) && std::fabs(value) < 1e18f) {
        return FormatWhole(static_cast<std::int64_t>(value));
    }
    // The decimal exponent after rounding to 7 significant digits, from the scientific form
    // (d.dddddde+XX): a logarithm misjudges it next to powers of ten and loses a digit.
    char buffer[64];
    char* scientific =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6).ptr;
    int exponent = 0;
    if (const char* e = std::find(buffer, scientific, 'e'); e != scientific) {
        // from_chars reads a '-' but not a '+', so a plus sign has to be skipped by hand.
        std::from_chars(e + (e[1] == '+' ? 2 : 1), scientific, exponent);
    }
    // Seven significant digits leave 6 - exponent decimals: 1234.5 has exponent 3 and becomes
    // "1234.500". The buffer also holds the smallest float, whose exponent of -45 asks for 51
    // decimals.
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                              std::max(0, 6 - exponent))
                    .ptr;
    std::string text(buffer, end);
    // Zeros are trimmed only behind a point, since those of a large whole number count.
    // 100000.0078125 is rounded to "100000.0", trimmed to "100000." and then loses its point.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

std::string RulerValue::ToText() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, float>) {
                return FormatDecimal(v);
            } else {
                return FormatWhole(v);
            }
        },
        value_);
}

std::optional<std::int16_t> RulerValue::ToInt16() const {
    return std::visit([](const auto& v) { return NumberAs<std::int16_t>(v); }, value_);
}

std::optional<std::int32_t> RulerValue::ToInt32() const {
    return std::visit([](const auto& v) { return NumberAs<std::int32_t>(v); }, value_);
}

// A 32-bit integer beyond 2^24 may be rounded on the way: 16777217 becomes 16777216.
std::optional<float> RulerValue::ToSingle() const {
    return std::visit(
        [](const auto& v) -> std::optional<float> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0.0f;
            } else if constexpr (std::is_same_v<T, std::string>) {
                return ParseDecimal(v);
            } else {
                return static_cast<float>(v);
            }
        },
        value_);
}

}  // namespace zumetra::model
