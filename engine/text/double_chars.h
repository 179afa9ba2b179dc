// double_chars.h: doubles to and from text, as the double overloads of <charconv> convert them:
// exact, shortest when asked, with a point whatever the locale.
//
// The engine converts through these rather than through std::to_chars and std::from_chars, because
// some standard libraries lack the double overloads (the libc++ of the web build has the integer
// ones only). Where they are missing the build uses the stand-in below, made of the C library's
// printf and strtod; elsewhere these call the standard library. The stand-in is compiled
// everywhere, so that the engine's tests can run against it on any machine.
#pragma once

#include <charconv>

namespace engine {

/// The shortest text that reads back as value, in fixed or scientific notation, whichever is
/// shorter (fixed on a tie), as std::to_chars(first, last, value).
std::to_chars_result to_chars_shortest(char* first, char* last, double value);

/// value with `decimals` digits after the point, the exact binary value rounded to nearest (a
/// half to even), as std::to_chars(first, last, value, std::chars_format::fixed, decimals) and
/// printf("%.*f") write it.
std::to_chars_result to_chars_fixed(char* first, char* last, double value, int decimals);

/// The longest number at the start of [first, last), as std::from_chars(first, last, value): an
/// optional minus sign (no plus, no spaces), then digits with an optional point and exponent, or
/// "inf", "infinity", "nan"; correctly rounded. A value beyond the range of a double gives
/// std::errc::result_out_of_range and leaves value as it was.
std::from_chars_result from_chars_double(const char* first, const char* last, double& value);

/// The stand-in: the same conversions from the C library's snprintf and strtod, which are exact
/// (glibc's and musl's alike), their decimal point swapped for the locale's.
namespace charconv_stand_in {

std::to_chars_result to_chars_shortest(char* first, char* last, double value);
std::to_chars_result to_chars_fixed(char* first, char* last, double value, int decimals);
std::from_chars_result from_chars_double(const char* first, const char* last, double& value);

} // namespace charconv_stand_in

} // namespace engine
