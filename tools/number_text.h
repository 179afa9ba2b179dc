// number_text.h: locale-independent number reading and writing for the data tools.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace data_tools {

/// The shortest text without an exponent that reads back as exactly value (point as decimal
/// separator, never "-0").
std::string shortest_text(double value);

/// value with a fixed number of decimals, rounded as printf does; "-0.000" is written "0.000".
std::string fixed_text(double value, int decimals);

/// A number field of a source file: empty (spaces only) gives nothing, a number gives its value.
/// @throws tool_error naming what when the text is neither.
std::optional<double> optional_number(std::string_view text, std::string_view what);

/// A number field that must be present. @throws tool_error naming what when it is not a number.
double required_number(std::string_view text, std::string_view what);

} // namespace data_tools
