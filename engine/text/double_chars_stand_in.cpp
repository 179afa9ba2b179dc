// double_chars_stand_in.cpp: the double conversions of <charconv> made of the C library's snprintf
// and strtod, for the standard libraries that lack them.
//
// printf's "%.*f" and "%.*e" write the exact binary value correctly rounded, and strtod reads a
// decimal correctly rounded, in glibc and in musl (the C library of the web build). The shortest
// text is found the classic way: the fewest significant digits whose nearest decimal reads back as
// the value. Where the value sits on a power of two its neighbours below are closer than those
// above, so the nearest decimal of a length may miss while the next one up or down still reads
// back: both are tried, as an exact shortest algorithm would find them.
#include <array>
#include <cerrno>
#include <cstdint>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/double_chars.h"

namespace engine::charconv_stand_in {

namespace {

constexpr int max_significant_digits = 17; // enough for every double to read back

// The locale's decimal point, which printf writes and strtod reads.
std::string_view locale_point()
{
    const char* point = std::localeconv()->decimal_point;
    return point && *point ? std::string_view(point) : std::string_view(".");
}

// printf's text of value with "%.*f" (or "%.*e"), with a point whatever the locale.
std::string print(bool scientific, int precision, double value)
{
    const int size = scientific ? std::snprintf(nullptr, 0, "%.*e", precision, value)
                                : std::snprintf(nullptr, 0, "%.*f", precision, value);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (scientific)
        std::snprintf(text.data(), text.size() + 1, "%.*e", precision, value);
    else
        std::snprintf(text.data(), text.size() + 1, "%.*f", precision, value);
    const std::string_view point = locale_point();
    if (point != ".")
        if (const auto at = text.find(point); at != std::string::npos) text.replace(at, point.size(), ".");
    return text;
}

std::to_chars_result copy_out(char* first, char* last, std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

bool reads_back(const std::string& text, double value)
{
    double back = 0;
    const auto [end, ec] = from_chars_double(text.data(), text.data() + text.size(), back);
    return ec == std::errc() && back == value;
}

// "d.ddde±x" of a magnitude's significant digits and decimal exponent.
std::string scientific_text(const std::string& digits, int exponent)
{
    std::string text(1, digits[0]);
    if (digits.size() > 1) text += '.' + digits.substr(1);
    return text + 'e' + std::to_string(exponent);
}

struct decimal
{
    std::string digits; ///< significant digits, no trailing zeros
    int exponent = 0;   ///< of the first digit: magnitude = d.ddd × 10^exponent
};

// The significant digits of `count` digits that read back as a finite, non-zero magnitude: the
// nearest, or else the one next to it; empty when neither reads back.
decimal digits_that_read_back(double magnitude, int count)
{
    const std::string nearest = print(true, count - 1, magnitude); // "d.ddde±xx"
    const std::size_t e = nearest.find('e');
    std::string digits = nearest.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1); // the point
    const int exponent = std::atoi(nearest.c_str() + e + 1);
    std::string found;
    if (reads_back(nearest, magnitude)) {
        found = digits;
    } else {
        const std::uint64_t n = std::strtoull(digits.c_str(), nullptr, 10);
        const std::uint64_t low = count == 1 ? 1 : static_cast<std::uint64_t>(std::pow(10.0, count - 1));
        for (const std::uint64_t m : {n - 1, n + 1}) {
            const std::string candidate = std::to_string(m);
            if (m < low || candidate.size() != static_cast<std::size_t>(count)) continue; // carried over
            if (reads_back(scientific_text(candidate, exponent), magnitude)) found = candidate;
        }
    }
    while (found.size() > 1 && found.back() == '0') found.pop_back();
    return {found, exponent};
}

// The shortest significant digits of a finite, non-zero magnitude. Computed values need 16 or 17
// digits, values read from files far fewer, so 15 are tried first: when no text of 15 digits reads
// back, none shorter does either (a shorter one, padded with zeros, would lie between the value and
// a neighbour of its nearest 15 digits, which would then read back too).
decimal shortest_digits(double magnitude)
{
    constexpr int first_try = 15;
    decimal d = digits_that_read_back(magnitude, first_try);
    if (d.digits.empty()) {
        for (int count = first_try + 1; count <= max_significant_digits; ++count)
            if (d = digits_that_read_back(magnitude, count); !d.digits.empty()) return d;
        return d; // seventeen digits always read back: not reached
    }
    for (int count = 1; count < first_try; ++count)
        if (decimal shorter = digits_that_read_back(magnitude, count); !shorter.digits.empty()) return shorter;
    return d;
}

bool starts_with_word(const char* at, const char* last, std::string_view word)
{
    if (static_cast<std::size_t>(last - at) < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((at[i] | 0x20) != word[i]) return false;
    return true;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

const char* skip_digits(const char* at, const char* last)
{
    while (at != last && is_digit(*at)) ++at;
    return at;
}

// The value of a decimal of at most 15 significant digits and a power of ten within 10^±22, where
// both are doubles exactly, so one multiplication or division rounds it correctly (Clinger's fast
// path): most numbers of the data files, read without strtod, whose long double arithmetic is
// slow where it is emulated (the web build). Empty for any other decimal.
std::optional<double> exact_quotient(const char* whole, const char* point, const char* end, const char* exponent,
                                     const char* last)
{
    constexpr std::array<double, 23> powers{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t mantissa = 0;
    int digits = 0;
    int scale = 0; // digits after the point
    for (const char* at = whole; at != end; ++at) {
        if (*at == '.') continue;
        if (at > point) ++scale;
        if (mantissa == 0 && *at == '0') continue; // a leading zero
        if (++digits > 15) return std::nullopt;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*at - '0');
    }
    int power = 0;
    if (exponent != last) {
        const bool negative = *exponent == '-';
        if (*exponent == '-' || *exponent == '+') ++exponent;
        for (; exponent != last; ++exponent) {
            power = power * 10 + (*exponent - '0');
            if (power > 400) return std::nullopt;
        }
        if (negative) power = -power;
    }
    power -= scale;
    if (power < -22 || power > 22) return std::nullopt;
    const double m = static_cast<double>(mantissa);
    return power < 0 ? m / powers[static_cast<std::size_t>(-power)] : m * powers[static_cast<std::size_t>(power)];
}

} // namespace

std::to_chars_result to_chars_fixed(char* first, char* last, double value, int decimals)
{
    return copy_out(first, last, print(false, decimals, value));
}

std::to_chars_result to_chars_shortest(char* first, char* last, double value)
{
    if (!std::isfinite(value) || value == 0) return copy_out(first, last, print(false, 0, value)); // inf, nan, 0, -0
    const decimal d = shortest_digits(std::fabs(value));
    const auto count = static_cast<int>(d.digits.size());
    std::string fixed;
    if (d.exponent >= count - 1) {
        fixed = print(false, 0, std::fabs(value)); // a whole number: its exact digits
    } else if (d.exponent >= 0) {
        fixed = d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + '.' +
                d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    }
    std::string scientific(1, d.digits[0]);
    if (count > 1) scientific += '.' + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    scientific += exponent;
    const std::string sign = std::signbit(value) ? "-" : "";
    return copy_out(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

std::from_chars_result from_chars_double(const char* first, const char* last, double& value)
{
    const char* at = first;
    const bool negative = at != last && *at == '-';
    if (negative) ++at;
    if (starts_with_word(at, last, "inf")) {
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {at + (starts_with_word(at, last, "infinity") ? 8 : 3), std::errc()};
    }
    if (starts_with_word(at, last, "nan")) {
        at += 3;
        if (at != last && *at == '(') { // "nan(chars)"
            const char* close = at + 1;
            while (close != last &&
                   (is_digit(*close) || ((*close | 0x20) >= 'a' && (*close | 0x20) <= 'z') || *close == '_'))
                ++close;
            if (close != last && *close == ')') at = close + 1;
        }
        value = std::copysign(std::nan(""), negative ? -1.0 : 1.0);
        return {at, std::errc()};
    }
    const char* const whole = at;
    at = skip_digits(at, last);
    const char* decimal_point = at; // where the point is, or the end of the digits
    bool any_digit = at != whole;
    if (at != last && *at == '.') {
        const char* const fraction = at + 1;
        const char* const end = skip_digits(fraction, last);
        any_digit = any_digit || end != fraction;
        at = end;
    }
    if (!any_digit) return {first, std::errc::invalid_argument};
    const char* const digits_end = at;
    const char* exponent = at;                      // its sign and digits, when there is one
    if (at != last && (*at == 'e' || *at == 'E')) { // an exponent only when digits follow
        const char* digits = at + 1;
        if (digits != last && (*digits == '+' || *digits == '-')) ++digits;
        if (digits != last && is_digit(*digits)) {
            exponent = at + 1;
            at = skip_digits(digits, last);
        }
    }
    if (const auto quick =
            exact_quotient(whole, decimal_point, digits_end, exponent == digits_end ? at : exponent, at)) {
        value = negative ? -*quick : *quick;
        return {at, std::errc()};
    }

    std::string text(first, at);
    const std::string_view point = locale_point();
    if (point != ".")
        if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, point);
    errno = 0;
    const double read = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return {at, std::errc::result_out_of_range};
    value = read;
    return {at, std::errc()};
}

} // namespace engine::charconv_stand_in
