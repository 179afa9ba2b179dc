// picture_fuzzer.cpp: the picture formatter over any double and any picture.
//
// Input: the first eight bytes are the value's bits (NaN, infinities and subnormals included),
// the rest is the picture. Every picture must format without failing; for a finite value the
// digits must be those printf gives at the picture's count of decimals, with the integer part
// whole, padded to the picture's required zeros, and the picture's other characters in place.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/report_writer.h"
#include "fuzz/fuzz_support.h"

namespace {

bool is_digit_place(char c)
{
    return c == '#' || c == '0';
}

// What the picture should give, with printf's exact decimal expansion as the oracle.
std::string expected_text(double value, std::string_view picture)
{
    std::size_t first = 0;
    while (first < picture.size() && !is_digit_place(picture[first]) && picture[first] != '.') ++first;
    std::string prefix(picture.substr(0, first)), suffix;
    int required = 0, decimals = 0;
    bool has_point = false;
    for (std::size_t i = first; i < picture.size(); ++i) {
        const char c = picture[i];
        if (c == '.' && !has_point)
            has_point = true;
        else if (is_digit_place(c) && has_point)
            ++decimals;
        else if (c == '0')
            ++required;
        else if (c != '#')
            suffix += c;
    }

    std::vector<char> buf(static_cast<std::size_t>(decimals) + 400);
    std::snprintf(buf.data(), buf.size(), "%.*f", decimals, std::fabs(value));
    const std::string digits(buf.data());
    const auto point = digits.find('.');
    std::string integer = digits.substr(0, point);
    if (integer == "0") integer.clear();
    if (integer.size() < static_cast<std::size_t>(required))
        integer.insert(0, static_cast<std::size_t>(required) - integer.size(), '0');
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;

    std::string out = prefix;
    if (value < 0 && !zero) out += '-';
    out += integer;
    if (has_point) out += "." + (point == std::string::npos ? std::string() : digits.substr(point + 1));
    return out + suffix;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double value = 0;
    if (size > 0) std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
    const std::string_view picture =
        size > sizeof value ? std::string_view(reinterpret_cast<const char*>(data) + sizeof value, size - sizeof value)
                            : std::string_view{};

    const std::string text = engine::format_picture(value, picture);
    if (std::isfinite(value)) fuzz::require(text == expected_text(value, picture), "a picture gave other digits");
    return 0;
}
