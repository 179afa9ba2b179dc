// number_text.cpp: locale-independent number reading and writing for the data tools.
#include "tools/number_text.h"

#include <charconv>
#include <cmath>

#include "engine/text/text.h"
#include "tools/tool_error.h"

namespace data_tools {

std::string shortest_text(double value)
{
    if (value == 0) value = 0; // drops the sign of -0
    // Fixed notation: the program's files hold no exponents.
    char buf[400];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, result.ptr);
}

std::string fixed_text(double value, int decimals)
{
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string text(buf, result.ptr);
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::optional<double> optional_number(std::string_view text, std::string_view what)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
    // The program's one number grammar: the data files the tools write are read with it.
    if (const auto value = engine::parse_number(text)) return value;
    throw tool_error(std::string(what) + ": not a number: " + engine::quoted_for_message(text));
}

double required_number(std::string_view text, std::string_view what)
{
    if (const auto value = optional_number(text, what)) return *value;
    throw tool_error(std::string(what) + ": missing number");
}

} // namespace data_tools
