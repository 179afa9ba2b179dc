// fixed_format.h: numbers written with a fixed count of decimals, exactly as printf("%.*f") writes
// them, without a general-purpose formatter per value.
#pragma once

#include <cstddef>

namespace engine {

/// Room format_fixed needs for a value with `decimals` decimals: a sign, the 309 integer digits of
/// the largest double, the point and the decimals.
constexpr std::size_t max_fixed_size(int decimals)
{
    return 312 + static_cast<std::size_t>(decimals < 0 ? 0 : decimals);
}

/// Writes value with `decimals` digits after the point (0 or more; none and no point for 0), as
/// printf("%.*f", decimals, value) does in the C locale: the exact binary value rounded to that
/// many decimals, an exact half to the even digit (0.125 gives "0.12", 0.375 gives "0.38", 2.675,
/// held as 2.67499999..., gives "2.67"); a minus sign for every value with the sign bit set, so
/// -0.001 gives "-0.00"; "inf", "-inf", "nan", "-nan" for the values that are not finite. out must
/// have room for max_fixed_size(decimals) characters; returns the end of what was written, with no
/// terminating zero. Values up to about 2^52 / 10^decimals and up to 15 decimals take a fast path
/// of a few integer operations; larger ones go through to_chars_fixed (double_chars.h), which is exact too. Never throws.
char* format_fixed(char* out, double value, int decimals);

} // namespace engine
