// picture_format.cpp: picture formats written straight into a buffer.
#include "engine/text/picture_format.h"

#include <cmath>
#include <vector>

#include "engine/text/double_chars.h"

namespace engine {

namespace {

// Byte by byte: the pieces of a picture are a few characters long, too short for a call to memcpy.
char* copy(char* out, std::string_view text)
{
    for (const char c : text) *out++ = c;
    return out;
}

char* write_suffix(char* out, const picture& pic)
{
    if (!pic.has_suffix) return out;
    bool point_seen = false;
    for (const char c : pic.body) {
        if (c == '.' && !point_seen)
            point_seen = true;
        else if (c != '#' && c != '0')
            *out++ = c;
    }
    return out;
}

} // namespace

char* write_picture(char* out, double value, const picture& pic)
{
    out = copy(out, pic.prefix);
    if (!std::isfinite(value)) {
        const auto result = to_chars_shortest(out, out + 8, value);
        return write_suffix(result.ptr, pic);
    }

    // The magnitude's digits as printf writes them. The pictures in use need a few dozen
    // characters; one with hundreds of decimals gets a buffer of its own.
    char common[max_fixed_size(32)];
    std::vector<char> large;
    char* digits = common;
    if (pic.decimals > 32) {
        large.resize(max_fixed_size(pic.decimals));
        digits = large.data();
    }
    const char* const end = format_fixed(digits, std::fabs(value), pic.decimals);
    const char* const point = pic.decimals > 0 ? end - pic.decimals - 1 : end;
    const char* integer = digits;
    bool zero = false; // the value rounds to zero: no sign
    if (point - digits == 1 && *digits == '0') {
        ++integer; // a zero integer part is left out, unless "0"s require digits
        zero = true;
        for (const char* c = point + 1; c < end && zero; ++c) zero = *c == '0';
    }
    if (value < 0 && !zero) *out++ = '-';
    const auto integer_size = static_cast<int>(point - integer);
    for (int i = integer_size; i < pic.required; ++i) *out++ = '0';
    out = copy(out, std::string_view(integer, static_cast<std::size_t>(integer_size)));
    if (pic.has_point) {
        *out++ = '.';
        const char* const fraction = point == end ? end : point + 1;
        out = copy(out, std::string_view(fraction, static_cast<std::size_t>(end - fraction)));
    }
    return write_suffix(out, pic);
}

} // namespace engine
