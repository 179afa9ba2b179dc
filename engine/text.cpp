// text.cpp: UTF-8 helpers and locale-independent number conversion.
#include "engine/text.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/double_chars.h"

namespace engine {

namespace {

// Length of the valid UTF-8 sequence starting at text[pos], or 0 when there is none.
std::size_t valid_sequence_size(std::string_view text, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    // Bytes below 0x80 are ASCII; 0x80 to 0xC1 and 0xF5 to 0xFF reach the else branch and start no
    // sequence.
    if (lead < 0x80) return 1;
    std::size_t size = 0;
    unsigned min_second = 0x80, max_second = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        if (lead == 0xE0) min_second = 0xA0; // overlong
        if (lead == 0xED) max_second = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        if (lead == 0xF0) min_second = 0x90; // overlong
        if (lead == 0xF4) max_second = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid rather than read past the end.
    if (pos + size > text.size()) return 0;
    if (byte(pos + 1) < min_second || byte(pos + 1) > max_second) return 0;
    // Only the second byte has a narrowed range; the rest must be plain continuation bytes 0x80 to
    // 0xBF.
    for (std::size_t i = 2; i < size; ++i)
        if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF) return 0;
    return size;
}

} // namespace

bool is_valid_utf8(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t size = valid_sequence_size(bytes, pos);
        if (size == 0) return false;
        pos += size;
    }
    return true;
}

std::string latin1_to_utf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            // Each byte from 0x80 up becomes two: 0xE9 gives 0xC3 0xA9, its high two bits in the
            // lead byte and its low six in the second.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::string to_utf8(std::string_view bytes)
{
    // Text that is already valid UTF-8 is kept as it is, so Latin-1 bytes that happen to form
    // valid UTF-8 are not converted.
    return is_valid_utf8(bytes) ? std::string(bytes) : latin1_to_utf8(bytes);
}

std::size_t utf8_char_size(std::string_view text, std::size_t pos)
{
    const std::size_t size = valid_sequence_size(text, pos);
    // A stray byte counts as one character, so callers stepping by this size always advance.
    return size == 0 ? 1 : size;
}

std::size_t utf8_length(std::string_view text)
{
    // All-ASCII text has one byte per character, so its size is the count without decoding.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return text.size();
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += utf8_char_size(text, pos)) ++count;
    return count;
}

std::optional<double> parse_number(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Only one '+' is removed; a second one fails the check below, since it is not a sign, digit
    // or point.
    if (text.front() == '+') text.remove_prefix(1);
    // from_chars would take "inf" and "nan"; a number here starts with a sign, a digit or a point.
    if (text.empty() || !(text.front() == '-' || text.front() == '.' || (text.front() >= '0' && text.front() <= '9')))
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = from_chars_double(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be used up, so "1.5x" or "1 2" give nothing.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string format_shortest(double value)
{
    char buf[64];
    const auto result = to_chars_shortest(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

} // namespace engine
