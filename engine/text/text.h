// text.h: UTF-8 helpers and locale-independent number conversion.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// True when bytes form valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

/// Windows-1252 bytes converted to UTF-8: Latin-1, but for 0x80..0x9F, where a spreadsheet or an
/// editor on Windows writes – — “ ” ‘ ’ … € and a few more; the five bytes that code page leaves
/// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are read as Latin-1 reads them.
std::string windows1252_to_utf8(std::string_view bytes);

/// bytes as UTF-8: unchanged when valid UTF-8, otherwise read as Windows-1252 (Latin-1 for every
/// letter, with the typographic marks of 0x80..0x9F) and converted.
std::string to_utf8(std::string_view bytes);

/// Number of characters (code points) in valid UTF-8 text; a stray byte counts as one.
std::size_t utf8_length(std::string_view text);

/// Length in bytes of the character that starts at text[pos] (1 for a byte that starts no valid
/// sequence). pos must be below text.size().
std::size_t utf8_char_size(std::string_view text, std::size_t pos);

/// Which decimal separators a number may be written with.
enum class decimal_mark { point, point_or_comma };

/// The whole of text as a decimal number, whatever the locale: the one grammar every number the
/// program reads follows (data files, tables, options, boxes). Spaces around it, then at most
/// one sign ('+' or '-'), then digits with at most one decimal separator (a point; a comma too
/// when mark allows it), then an optional exponent ("1e3"). Empty when text is not such a number
/// ("+-37.28", "--1", letters, two separators, nothing at all, "inf", "nan") or its value is out
/// of double's range.
std::optional<double> parse_number(std::string_view text, decimal_mark mark = decimal_mark::point);

/// text as a whole number in [min, max] (parse_number's grammar: "3", "3.0" and "3e0" are 3).
/// Empty when it is no number, has a fraction or lies outside the range; the range is checked on
/// the double, before any conversion to int, so no value makes the conversion overflow.
std::optional<int> parse_whole_number(std::string_view text, int min, int max);

/// value as an int when it is a whole number in [min, max]; empty otherwise (NaN, infinities and
/// values beyond int included).
std::optional<int> whole_number_in(double value, int min, int max);

/// Longest name (of a station, a point, a place) the program takes, in characters: a longer one
/// fails the read or the run that meets it.
inline constexpr std::size_t max_name_chars = 1000;

/// True for the characters no name may hold: the control characters (U+0000..U+001F, U+007F,
/// U+0080..U+009F), tab and line ends among them, and the line and paragraph separators
/// (U+2028, U+2029). In a report any of them would break a line or its columns.
bool is_control_character(char32_t c);

/// Why text (UTF-8) cannot be a name: longer than max_name_chars characters, or holding a
/// control character (is_control_character), which the text names escaped. Empty when it can.
std::string name_problem(std::string_view text);

/// text made fit to be shown in a message, on a terminal above all: the control characters of
/// is_control_character and the bytes that are not UTF-8 are written as escapes ("\n", "\r",
/// "\t", "\x1B", "\u2028"), so that no text read from a file or typed can end a message's line,
/// forge another or send the terminal a command.
std::string printable(std::string_view text);

/// text in double quotes for a message: printable, and cut after shown characters (marked with
/// "...") so that a long line read by mistake makes no long message.
std::string quoted_for_message(std::string_view text, std::size_t shown = 60);

/// Shortest text that reads back as value, with a point, never an exponent for ordinary values.
std::string format_shortest(double value);

} // namespace engine
