// json_writer.cpp: the answers of the web module as JSON text.
#include "web/json_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/text/fixed_format.h"
#include "engine/text/text.h"

namespace web {

// Runs before every value and every opening bracket. Right after a key it adds nothing, because
// the colon already separates the two. Otherwise it writes a comma before every item but the first
// of the innermost open object or array. At top level, with nothing open, it writes nothing. For
// example, begin_object, member("a",1), member("b",2) gives {"a":1,"b":2}.
void json_writer::separate()
{
    if (m_after_key) {
        m_after_key = false;
        return;
    }
    if (!m_has_items.empty()) {
        if (m_has_items.back()) m_text += ',';
        m_has_items.back() = true;
    }
}

json_writer& json_writer::begin_object()
{
    separate();
    m_text += '{';
    m_has_items.push_back(false);
    return *this;
}

json_writer& json_writer::end_object()
{
    // There is no separate call here, and the flag of the closed object is popped. Every end must
    // match an earlier begin, or pop_back runs on an empty vector.
    m_text += '}';
    m_has_items.pop_back();
    return *this;
}

json_writer& json_writer::begin_array()
{
    separate();
    m_text += '[';
    m_has_items.push_back(false);
    return *this;
}

json_writer& json_writer::end_array()
{
    m_text += ']';
    m_has_items.pop_back();
    return *this;
}

json_writer& json_writer::key(std::string_view name)
{
    // The name goes through value, so it is escaped and counted as the object's item. The value
    // that follows is then not counted, because m_after_key is set.
    value(name);
    m_text += ':';
    m_after_key = true;
    return *this;
}

json_writer& json_writer::value(std::string_view text)
{
    separate();
    m_text += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            m_text += "\\\"";
            break;
        case '\\':
            m_text += "\\\\";
            break;
        case '\n':
            m_text += "\\n";
            break;
        case '\r':
            m_text += "\\r";
            break;
        case '\t':
            m_text += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                m_text += escaped;
            } else {
                // Bytes from 0x80 up are copied unchanged, so multi-byte UTF-8 sequences stay
                // whole.
                m_text += c; // UTF-8 passes as it is
            }
        }
    }
    m_text += '"';
    return *this;
}

json_writer& json_writer::value(double number)
{
    // null does its own separate, so it is not called twice.
    if (!std::isfinite(number)) return null();
    separate();
    m_text += engine::format_shortest(number);
    return *this;
}

json_writer& json_writer::value(int number)
{
    separate();
    m_text += std::to_string(number);
    return *this;
}

json_writer& json_writer::value(bool flag)
{
    separate();
    m_text += flag ? "true" : "false";
    return *this;
}

json_writer& json_writer::null()
{
    separate();
    m_text += "null";
    return *this;
}

json_writer& json_writer::value_fixed(double number, int decimals)
{
    if (!std::isfinite(number)) return null();
    separate();
    char text[engine::max_fixed_size(20)];
    // decimals is capped at 20 so that the text fits the buffer sized by max_fixed_size(20).
    // format_fixed gives the count of characters it wrote.
    m_text.append(text, engine::format_fixed(text, number, std::min(decimals, 20)));
    return *this;
}

json_writer& json_writer::numbers(const std::vector<double>& values, int decimals)
{
    begin_array();
    // decimals < 0 gives each value the shortest text; otherwise each is written with that many
    // fixed decimals.
    for (const double v : values)
        if (decimals < 0)
            value(v);
        else
            value_fixed(v, decimals);
    return end_array();
}

} // namespace web
