// json_writer.h: the answers of the web module as JSON text, written member by member.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace web {

/// Writes one JSON value: objects and arrays opened and closed in turn, a key before each member of
/// an object. Numbers are written as the shortest text that reads back as the same double (so a
/// browser reads exactly the engine's value); a number that is not finite is written as null.
class json_writer
{
public:
    json_writer& begin_object();
    json_writer& end_object();
    json_writer& begin_array();
    json_writer& end_array();
    json_writer& key(std::string_view name);

    json_writer& value(std::string_view text);
    json_writer& value(const char* text) { return value(std::string_view(text)); }
    json_writer& value(double number);
    json_writer& value(int number);
    json_writer& value(bool flag);
    json_writer& null();

    /// key(name) then value(v).
    template <class T> json_writer& member(std::string_view name, const T& v) { return key(name).value(v); }

    /// A number with a fixed count of decimals (as printf's "%.*f" writes it), for values that
    /// need no more: much quicker to write than the shortest text where printf is slow.
    json_writer& value_fixed(double number, int decimals);

    /// An array of numbers (decimals < 0: each the shortest text that reads back, as value).
    json_writer& numbers(const std::vector<double>& values, int decimals = -1);

    const std::string& text() const { return m_text; }

private:
    void separate();

    std::string m_text;
    std::vector<bool> m_has_items; ///< per open object or array: whether it holds an item yet
    bool m_after_key = false;
};

} // namespace web
