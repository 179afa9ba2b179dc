// json_value.h: a small JSON reader for the data tools' GeoJSON source.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace data_tools {

struct json_value;
using json_array = std::vector<json_value>;
using json_object = std::map<std::string, json_value, std::less<>>;

/// One JSON value: null, a boolean, a number, a text, an array or an object.
struct json_value
{
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<json_array>, std::shared_ptr<json_object>>
        value;

    /// The member called key of an object, or null when this is no object or has no such member.
    const json_value& operator[](std::string_view key) const;
    /// The elements of an array; empty for any other value.
    const json_array& elements() const;
    double number(double otherwise = 0) const;
    std::string text() const;
};

/// The JSON document in text. @throws tool_error naming what and the offset of the first fault.
json_value parse_json(std::string_view text, std::string_view what);

} // namespace data_tools
