// text.h: UTF-8 helpers and locale-independent number conversion.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// True when bytes form valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

/// Latin-1 (ISO 8859-1) bytes converted to UTF-8.
std::string latin1_to_utf8(std::string_view bytes);

/// bytes as UTF-8: unchanged when valid UTF-8, otherwise read as Latin-1 and converted.
std::string to_utf8(std::string_view bytes);

/// Number of characters (code points) in valid UTF-8 text; a stray byte counts as one.
std::size_t utf8_length(std::string_view text);

/// Length in bytes of the character that starts at text[pos] (1 for a byte that starts no valid
/// sequence). pos must be below text.size().
std::size_t utf8_char_size(std::string_view text, std::size_t pos);

/// The whole of text as a decimal number, point as the decimal separator whatever the locale.
/// Leading and trailing spaces are allowed, so is one leading '+'. Empty when text is not a
/// number (letters, two points, two signs, nothing at all, or a value out of double's range).
std::optional<double> parse_number(std::string_view text);

/// Shortest text that reads back as value, with a point, never an exponent for ordinary values.
std::string format_shortest(double value);

} // namespace engine
