// fixed_format.cpp: numbers written with a fixed count of decimals, exactly as printf("%.*f").
//
// The fast path scales the magnitude by 10^decimals: p = |v|·10^d rounded to a double. While p is
// below 2^52 its fraction is exact, so the integer nearest to the exact product is known from p
// alone, except when p falls exactly on a half: then the product's rounding error, which
// fma(|v|, 10^d, −p) gives exactly, tells on which side the exact product lies, and a product that
// is exactly a half goes to the even integer, as printf rounds it.
#include "engine/text/fixed_format.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/text/double_chars.h"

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

constexpr std::array<std::uint64_t, 20> integer_powers = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (auto& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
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
    if (n < 100) { // temperatures, coordinates: the common case
        if (n < 10) {
            *out = static_cast<char>('0' + n);
            return out + 1;
        }
        std::memcpy(out, &digit_pairs[static_cast<std::size_t>(2 * n)], 2);
        return out + 2;
    }
    int width = 3;
    while (width < 20 && n >= integer_powers[static_cast<std::size_t>(width)]) ++width;
    write_digits_back(out + width, n, width);
    return out + width;
}

// The scaled magnitude n = round(|v|·10^D) split into integer part and D decimals. D is a constant
// so that the division by 10^D is a multiplication.
template <int D> char* write_scaled(char* out, std::uint64_t n)
{
    constexpr std::uint64_t scale = integer_powers[D];
    out = write_integer(out, n / scale);
    if constexpr (D > 0) {
        *out++ = '.';
        write_digits_back(out + D, n % scale, D);
        out += D;
    }
    return out;
}

char* write_scaled_by(char* out, std::uint64_t n, int decimals)
{
    switch (decimals) {
    case 0:
        return write_scaled<0>(out, n);
    case 1:
        return write_scaled<1>(out, n);
    case 2:
        return write_scaled<2>(out, n);
    case 3:
        return write_scaled<3>(out, n);
    case 4:
        return write_scaled<4>(out, n);
    case 5:
        return write_scaled<5>(out, n);
    case 6:
        return write_scaled<6>(out, n);
    case 7:
        return write_scaled<7>(out, n);
    case 8:
        return write_scaled<8>(out, n);
    case 9:
        return write_scaled<9>(out, n);
    case 10:
        return write_scaled<10>(out, n);
    case 11:
        return write_scaled<11>(out, n);
    case 12:
        return write_scaled<12>(out, n);
    case 13:
        return write_scaled<13>(out, n);
    case 14:
        return write_scaled<14>(out, n);
    default:
        return write_scaled<15>(out, n);
    }
}

char* format_slow(char* out, double value, int decimals)
{
    // to_chars_fixed writes the exact decimal expansion, correctly rounded.
    const auto result = to_chars_fixed(out, out + max_fixed_size(decimals), value, decimals);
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

    // p is not negative and below 2^52: the conversion is its floor. Which way p's fraction goes is
    // as good as random from one value to the next, so it is added, not branched on.
    const auto whole = static_cast<std::int64_t>(p);
    const double fraction = p - static_cast<double>(whole);
    auto n = static_cast<std::uint64_t>(whole) + static_cast<std::uint64_t>(fraction > 0.5);
    if (fraction == 0.5) [[unlikely]] {
        const double error = std::fma(magnitude, scale, -p); // exact: |v|·10^d − p
        if (error > 0 || (error == 0 && (n & 1) != 0)) ++n;
    }
    if (std::signbit(value)) *out++ = '-';
    return write_scaled_by(out, n, decimals);
}

} // namespace engine
