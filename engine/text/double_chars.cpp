// double_chars.cpp: doubles to and from text through the standard library where it has the double
// overloads of <charconv>, through the stand-in where it lacks them (found out when configuring;
// RUZERUR_CHARCONV_STAND_IN forces the stand-in).
#include "engine/text/double_chars.h"

namespace engine {

#if RUZERUR_USE_CHARCONV_STAND_IN

std::to_chars_result to_chars_shortest(char* first, char* last, double value)
{
    return charconv_stand_in::to_chars_shortest(first, last, value);
}

std::to_chars_result to_chars_fixed(char* first, char* last, double value, int decimals)
{
    return charconv_stand_in::to_chars_fixed(first, last, value, decimals);
}

std::from_chars_result from_chars_double(const char* first, const char* last, double& value)
{
    return charconv_stand_in::from_chars_double(first, last, value);
}

#else

std::to_chars_result to_chars_shortest(char* first, char* last, double value)
{
    return std::to_chars(first, last, value);
}

std::to_chars_result to_chars_fixed(char* first, char* last, double value, int decimals)
{
    return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
}

std::from_chars_result from_chars_double(const char* first, const char* last, double& value)
{
    return std::from_chars(first, last, value);
}

#endif

} // namespace engine
