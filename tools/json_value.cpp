// json_value.cpp: a small JSON reader for the data tools' GeoJSON source.
#include "tools/json_value.h"

#include <charconv>

#include "tools/tool_error.h"

namespace data_tools {

namespace {

// A recursive-descent parser over a borrowed view. m_at is the byte offset of the next unread
// character, and every error message reports it. The text must outlive the parser, but not the
// values it returns, because strings and containers are built afresh.
class json_parser
{
public:
    json_parser(std::string_view text, std::string_view what) : m_text(text), m_what(what) {}

    // The whole text must be one value followed only by whitespace. For example, "1 2" reads 1,
    // skips to offset 2 and fails with "text after the document at byte 2".
    json_value document()
    {
        json_value v = value();
        skip_space();
        if (m_at != m_text.size()) fail("text after the document");
        return v;
    }

private:
    [[noreturn]] void fail(const std::string& why) const
    {
        throw tool_error(std::string(m_what) + ": " + why + " at byte " + std::to_string(m_at));
    }

    // Only JSON's four whitespace characters are skipped; any other control character is a fault.
    void skip_space()
    {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }

    // Skips whitespace first, so every structural character may be preceded by spaces. The
    // character is consumed only when it matches.
    bool take(char c)
    {
        skip_space();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    void expect(char c)
    {
        if (!take(c)) fail(std::string("'") + c + "' expected");
    }

    // Does not skip space, because value() already has. substr stops at the end of the text, so a
    // short tail simply fails the comparison.
    bool take_word(std::string_view word)
    {
        if (m_text.substr(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }

    // Dispatches on the first character. Anything that is not a container, a text or a literal
    // goes to number(), so input such as "nul" or "+1" fails there with "value expected".
    json_value value()
    {
        skip_space();
        if (m_at >= m_text.size()) fail("unexpected end");
        const char c = m_text[m_at];
        if (c == '{') return {object()};
        if (c == '[') return {array()};
        if (c == '"') return {string()};
        if (take_word("true")) return {true};
        if (take_word("false")) return {false};
        if (take_word("null")) return {nullptr};
        return {number()};
    }

    // A repeated key keeps the later value, because the assignment replaces the earlier one. A
    // trailing comma, as in {"a":1,}, reaches string() at '}' and fails with "text expected".
    std::shared_ptr<json_object> object()
    {
        auto members = std::make_shared<json_object>();
        expect('{');
        if (take('}')) return members;
        do {
            skip_space();
            std::string key = string();
            expect(':');
            (*members)[std::move(key)] = value();
        } while (take(','));
        expect('}');
        return members;
    }

    // A trailing comma, as in [1,], sends ']' to value() and then number(), which fails with
    // "value expected".
    std::shared_ptr<json_array> array()
    {
        auto items = std::make_shared<json_array>();
        expect('[');
        if (take(']')) return items;
        do items->push_back(value());
        while (take(','));
        expect(']');
        return items;
    }

    // from_chars reads independently of the locale and accepts forms such as -2.5 and 1e5. An
    // out-of-range value sets ec and fails like malformed text.
    double number()
    {
        double v = 0;
        const char* first = m_text.data() + m_at;
        const auto [end, ec] = std::from_chars(first, m_text.data() + m_text.size(), v);
        if (ec != std::errc() || end == first) fail("value expected");
        m_at += static_cast<std::size_t>(end - first);
        return v;
    }

    // The caller has already skipped any whitespace, so the opening quote must be at m_at. Raw
    // characters, control characters included, are copied unchanged. A backslash as the very last
    // byte ends the loop and leads to "unterminated text".
    std::string string()
    {
        if (m_at >= m_text.size() || m_text[m_at] != '"') fail("text expected");
        ++m_at;
        std::string out;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            char c = m_text[m_at++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size()) break;
            c = m_text[m_at++];
            switch (c) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u':
                append_code_point(out);
                break;
            default:
                out += c;
                // Any other escaped character is copied as itself.
                break; // \" \\ \/
            }
        }
        if (m_at >= m_text.size()) fail("unterminated text");
        ++m_at;
        return out;
    }

    // A \uXXXX escape as UTF-8; a surrogate pair makes one character.
    void append_code_point(std::string& out)
    {
        unsigned code = hex4();
        if (code >= 0xD800 && code <= 0xDBFF && m_text.substr(m_at, 2) == "\\u") {
            m_at += 2;
            code = 0x10000 + ((code - 0xD800) << 10) + (hex4() - 0xDC00);
        }
        // UTF-8 length by range: one byte below 0x80, two below 0x800, three below 0x10000,
        // otherwise four. For example, 0xE9 becomes 0xC3 0xA9.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Requires exactly four hex digits, in either case. The end pointer is capped at the remaining
    // text, so a truncated escape fails instead of reading past the end.
    unsigned hex4()
    {
        unsigned v = 0;
        const char* first = m_text.data() + m_at;
        const char* last = first + std::min<std::size_t>(4, m_text.size() - m_at);
        const auto [end, ec] = std::from_chars(first, last, v, 16);
        if (ec != std::errc() || end != first + 4) fail("bad \\u escape");
        m_at += 4;
        return v;
    }

    std::string_view m_text;
    std::string_view m_what;
    std::size_t m_at = 0;
};

// Shared fallbacks that the accessors return by reference. Chained lookups such as v["a"]["b"] on
// missing members therefore yield null instead of failing.
const json_value null_value{};
const json_array no_elements{};

} // namespace

const json_value& json_value::operator[](std::string_view key) const
{
    const auto* members = std::get_if<std::shared_ptr<json_object>>(&value);
    if (!members) return null_value;
    // The transparent std::less<> lets a string_view key be looked up without first building a
    // std::string.
    const auto found = (*members)->find(key);
    return found == (*members)->end() ? null_value : found->second;
}

const json_array& json_value::elements() const
{
    const auto* items = std::get_if<std::shared_ptr<json_array>>(&value);
    return items ? **items : no_elements;
}

// Any non-number, including the null that a missing member gives, yields otherwise.
double json_value::number(double otherwise) const
{
    const auto* v = std::get_if<double>(&value);
    return v ? *v : otherwise;
}

// A missing member, a non-text value and an empty text all give "", so these three cases cannot be
// told apart here.
std::string json_value::text() const
{
    const auto* v = std::get_if<std::string>(&value);
    return v ? *v : std::string();
}

json_value parse_json(std::string_view text, std::string_view what)
{
    return json_parser(text, what).document();
}

} // namespace data_tools
