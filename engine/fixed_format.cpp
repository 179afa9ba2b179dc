// fixed_format.cpp: numbers written with a fixed count of decimals, exactly as printf("%.*f").
//
// The fast path scales the magnitude by 10^decimals: p = |v|·10^d rounded to a double. While p is
// below 2^52 its fraction is exact, so the integer nearest to the exact product is known from p
// alone, except when p falls exactly on a half: then the product's rounding error, which
// fma(|v|, 10^d, −p) gives exactly, tells on which side the exact product lies, and a product that
// is exactly a half goes to the even integer, as printf rounds it.
#include "engine/fixed_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace engine {

namespace {

constexpr int fast_decimals = 15;
constexpr double fast_limit = 4503599627370496.0; // 2^52: below it a double holds halves exactly

constexpr std::array<double, fast_decimals + 1> powers_of_ten{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// "00", "01", ... "99": two digits at a time.
constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes n with exactly `width` digits (leading zeros), right to left, ending at end.
void write_digits_back(char* end, std::uint64_t n, int width)
{
    while (width >= 2) {
        end -= 2;
        std::memcpy(end, &digit_pairs[static_cast<std::size_t>(2 * (n % 100))], 2);
        n /= 100;
        width -= 2;
    }
    if (width == 1) *--end = static_cast<char>('0' + n % 10);
}

// Writes n in decimal, no leading zeros ("0" for zero).
char* write_integer(char* out, std::uint64_t n)
{
    char buf[20];
    char* const end = buf + sizeof buf;
    char* first = end;
    while (n >= 100) {
        first -= 2;
        std::memcpy(first, &digit_pairs[static_cast<std::size_t>(2 * (n % 100))], 2);
        n /= 100;
    }
    if (n >= 10) {
        first -= 2;
        std::memcpy(first, &digit_pairs[static_cast<std::size_t>(2 * n)], 2);
    } else {
        *--first = static_cast<char>('0' + n);
    }
    const auto size = static_cast<std::size_t>(end - first);
    std::memcpy(out, first, size);
    return out + size;
}

// The scaled magnitude n = round(|v|·10^D) split into integer part and D decimals. D is a constant
// so that the division by 10^D is a multiplication.
template <int D> char* write_scaled(char* out, std::uint64_t n)
{
    constexpr auto scale = static_cast<std::uint64_t>(powers_of_ten[D]);
    out = write_integer(out, n / scale);
    if constexpr (D > 0) {
        *out++ = '.';
        write_digits_back(out + D, n % scale, D);
        out += D;
    }
    return out;
}

template <std::size_t... D> char* write_scaled_by(char* out, std::uint64_t n, int decimals, std::index_sequence<D...>)
{
    using writer = char* (*)(char*, std::uint64_t);
    static constexpr writer writers[] = {&write_scaled<static_cast<int>(D)>...};
    return writers[decimals](out, n);
}

char* format_slow(char* out, double value, int decimals)
{
    // std::to_chars with a precision writes the exact decimal expansion, correctly rounded.
    const auto result = std::to_chars(out, out + max_fixed_size(decimals), value, std::chars_format::fixed, decimals);
    return result.ptr;
}

} // namespace

char* format_fixed(char* out, double value, int decimals)
{
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value) || decimals > fast_decimals) return format_slow(out, value, decimals);

    const double magnitude = std::fabs(value);
    const double scale = powers_of_ten[static_cast<std::size_t>(decimals)];
    const double p = magnitude * scale;
    if (!(p < fast_limit)) return format_slow(out, value, decimals);

    auto n = static_cast<std::uint64_t>(p); // p is not negative: this is its floor
    const double fraction = p - static_cast<double>(n);
    if (fraction > 0.5) {
        ++n;
    } else if (fraction == 0.5) {
        const double error = std::fma(magnitude, scale, -p); // exact: |v|·10^d − p
        if (error > 0 || (error == 0 && (n & 1) != 0)) ++n;
    }
    if (std::signbit(value)) *out++ = '-';
    return write_scaled_by(out, n, decimals, std::make_index_sequence<fast_decimals + 1>{});
}

} // namespace engine
