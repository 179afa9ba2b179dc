// picture_format.h: picture formats read once and written straight into a buffer, for reports
// that write millions of numbers.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/text/fixed_format.h"

namespace engine {

/// A picture format taken apart: "#" an optional digit, "0" a required digit, the first "." the
/// decimal point, anything before the first of these a prefix and anything else after it a suffix
/// written after the number (see format_picture).
struct picture
{
    std::string_view prefix; ///< the characters before the first "#", "0" or "."
    std::string_view body;   ///< the rest, from which the suffix is taken
    int required = 0;        ///< "0"s before the point: the integer part is padded to this many digits
    int decimals = 0;        ///< digit places after the point
    bool has_point = false;
    bool has_suffix = false;

    constexpr explicit picture(std::string_view text)
    {
        std::size_t first = 0;
        while (first < text.size() && !is_placeholder(text[first])) ++first;
        prefix = text.substr(0, first);
        body = text.substr(first);
        for (const char c : body) {
            if (c == '.' && !has_point)
                has_point = true;
            else if (c == '#' || c == '0')
                has_point ? ++decimals : required += c == '0';
            else
                has_suffix = true;
        }
    }

    /// Room write_picture needs for any value: the prefix, the suffix, a sign, the integer digits of
    /// the largest double or the required zeros, the point and the decimals.
    constexpr std::size_t max_size() const
    {
        const auto integer = static_cast<std::size_t>(required) > 309 ? static_cast<std::size_t>(required) : 309;
        return prefix.size() + body.size() + integer + 2 + static_cast<std::size_t>(decimals);
    }

private:
    static constexpr bool is_placeholder(char c) { return c == '#' || c == '0' || c == '.'; }
};

/// Writes value in the picture at out, exactly as format_picture does; out must have room for
/// pic.max_size() characters. Returns the end of what was written. Never throws.
char* write_picture(char* out, double value, const picture& pic);

} // namespace engine
