// text.cpp: UTF-8 helpers and locale-independent number conversion.
#include "engine/text/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/text/double_chars.h"

namespace engine {

namespace {

// Length of the valid UTF-8 sequence starting at text[pos], or 0 when there is none.
std::size_t valid_sequence_size(std::string_view text, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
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
    if (pos + size > text.size()) return 0;
    if (byte(pos + 1) < min_second || byte(pos + 1) > max_second) return 0;
    for (std::size_t i = 2; i < size; ++i)
        if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF) return 0;
    return size;
}

} // namespace

bool is_valid_utf8(std::string_view bytes)
{
    // ASCII eight bytes at a time, also after each other character: most lines of a table, and
    // most of a data file around its accented names, are ASCII.
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        for (std::uint64_t word = 0; pos + 8 <= bytes.size(); pos += 8) {
            std::memcpy(&word, bytes.data() + pos, 8);
            if (word & 0x8080808080808080ULL) break;
        }
        if (pos >= bytes.size()) break;
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t size = valid_sequence_size(bytes, pos);
        if (size == 0) return false;
        pos += size;
    }
    return true;
}

std::string windows1252_to_utf8(std::string_view bytes)
{
    // 0x80..0x9F; 0 where the code page defines nothing (read as Latin-1 then).
    static constexpr char16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char32_t code = b >= 0x80 && b < 0xA0 && high[b - 0x80] != 0 ? high[b - 0x80] : b;
        if (code < 0x80) {
            out += c;
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::string to_utf8(std::string_view bytes)
{
    return is_valid_utf8(bytes) ? std::string(bytes) : windows1252_to_utf8(bytes);
}

std::size_t utf8_char_size(std::string_view text, std::size_t pos)
{
    const std::size_t size = valid_sequence_size(text, pos);
    return size == 0 ? 1 : size;
}

std::size_t utf8_length(std::string_view text)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return text.size();
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += utf8_char_size(text, pos)) ++count;
    return count;
}

namespace {

// The value of digits with at most one point and digits on both sides of it ("551", "-7.2345"
// without its sign), of 15 digits at most; nullopt for any other text. The digits as a whole
// number are exact in a double, and so is the power of ten they are divided by, so the one
// rounding of the division gives the double nearest to the decimal, as from_chars does: the same
// value, without from_chars' general path, for the numbers the data files and tables are made of.
std::optional<double> short_decimal(std::string_view text)
{
    constexpr std::size_t most_digits = 15;
    static constexpr double powers[most_digits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t digits = 0;
    std::size_t count = 0;
    std::size_t point = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++count > most_digits) return std::nullopt;
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        } else if (c == '.' && point == std::string_view::npos && i > 0 && i + 1 < text.size()) {
            point = i;
        } else {
            return std::nullopt;
        }
    }
    const std::size_t decimals = point == std::string_view::npos ? 0 : text.size() - point - 1;
    return static_cast<double>(digits) / powers[decimals];
}

} // namespace

std::optional<double> parse_number(std::string_view text, decimal_mark mark)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // One sign at most, taken off here: from_chars takes a minus but no plus, and "+-1" or "-+1"
    // must fail as "--1" does.
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+') text.remove_prefix(1);
    const auto is_separator = [mark](char c) { return c == '.' || (c == ',' && mark == decimal_mark::point_or_comma); };
    // After the sign a digit or the separator: from_chars would take "inf", "nan" and a second sign.
    if (text.empty() || !(is_separator(text.front()) || (text.front() >= '0' && text.front() <= '9')))
        return std::nullopt;
    std::string with_point;
    if (const auto comma = text.find(','); comma != std::string_view::npos && mark == decimal_mark::point_or_comma) {
        if (text.find('.') != std::string_view::npos) return std::nullopt; // a point and a comma
        with_point.assign(text);
        with_point[comma] = '.';
        text = with_point;
    }
    if (const auto exact = short_decimal(text)) return negative ? -*exact : *exact;
    double value = 0;
    const auto [end, ec] = from_chars_double(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int> whole_number_in(double value, int min, int max)
{
    // Compared as doubles first (NaN fails every comparison): only a value known to fit is converted.
    if (!(value >= min && value <= max) || value != std::floor(value)) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<int> parse_whole_number(std::string_view text, int min, int max)
{
    const auto value = parse_number(text);
    return value ? whole_number_in(*value, min, max) : std::nullopt;
}

bool is_control_character(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

namespace {

// The code point of the valid UTF-8 sequence of size bytes at text[pos].
char32_t code_point(std::string_view text, std::size_t pos, std::size_t size)
{
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[pos + i])); };
    if (size == 1) return byte(0);
    char32_t c = byte(0) & (0x7F >> size);
    for (std::size_t i = 1; i < size; ++i) c = (c << 6) | (byte(i) & 0x3F);
    return c;
}

// The escape of a control character or of a byte that starts no valid sequence.
std::string escape(char32_t c, bool stray_byte)
{
    switch (stray_byte ? 0 : c) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, c <= 0xFF ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(c));
    return buf;
}

} // namespace

std::string name_problem(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        const std::size_t size = valid_sequence_size(text, pos);
        // A byte that starts no character is no control character (names are UTF-8 by the time
        // they are checked; printable shows such a byte all the same).
        if (size > 0 && is_control_character(code_point(text, pos, size)))
            return "o nome tem um caractere de controle (" + escape(code_point(text, pos, size), false) +
                   "): " + quoted_for_message(text);
        pos += size == 0 ? 1 : size;
    }
    if (count > max_name_chars) return "o nome tem mais de " + std::to_string(max_name_chars) + " caracteres";
    return {};
}

std::string quoted_for_message(std::string_view text, std::size_t shown)
{
    std::size_t cut = 0;
    for (std::size_t count = 0; cut < text.size() && count < shown; ++count) cut += utf8_char_size(text, cut);
    return "\"" + printable(text.substr(0, cut)) + (cut < text.size() ? "...\"" : "\"");
}

std::string printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t size = valid_sequence_size(text, pos);
        if (size == 0) {
            out += escape(static_cast<unsigned char>(text[pos]), true);
            ++pos;
            continue;
        }
        if (const char32_t c = code_point(text, pos, size); is_control_character(c))
            out += escape(c, false);
        else
            out.append(text, pos, size);
        pos += size;
    }
    return out;
}

std::string format_shortest(double value)
{
    char buf[64];
    const auto result = to_chars_shortest(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

} // namespace engine
