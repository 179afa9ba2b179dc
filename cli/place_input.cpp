// place_input.cpp: the places of a point file or a CSV/TSV table, read a block at a time.
#include "cli/place_input.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "cli/cli_errors.h"
#include "cli/line_source.h"
#include "engine/list_reader.h"
#include "engine/text.h"
#include "engine/value_checks.h"

namespace cli {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr double largest_count = 9007199254740991.0; // 2^53 − 1: every count below is exact

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool starts_number(char c)
{
    return c == '-' || c == '.' || (c >= '0' && c <= '9');
}

std::string_view trimmed(std::string_view text, std::string_view blanks = " \t")
{
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool is_blank_line(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), is_blank);
}

// An item as quoted in a message: a whole long line would make a long message.
std::string quoted(std::string_view item)
{
    return engine::quoted_for_message(engine::to_utf8(item), 40);
}

// Where a line leaves a CSV record: inside a quoted field, the record goes on to the next line
// (RFC 4180 lets a quoted field hold line breaks).
enum class field_state { start, plain, quoted, after_quotes };

field_state state_after(std::string_view line, char separator, field_state state)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        switch (state) {
        case field_state::start:
            if (c == '"')
                state = field_state::quoted;
            else if (c != ' ' && c != separator)
                state = field_state::plain;
            break;
        case field_state::plain:
        case field_state::after_quotes:
            if (c == separator) state = field_state::start;
            break;
        case field_state::quoted:
            if (c != '"') break;
            if (i + 1 < line.size() && line[i + 1] == '"')
                ++i; // "" stands for "
            else
                state = field_state::after_quotes;
            break;
        }
    }
    return state;
}

std::string lowercase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Splits a line at the separator; a field in quotes may hold the separator, and "" stands for ".
// Returns what is wrong with the line, or nullptr.
const char* split_fields(std::string_view line, char separator, std::vector<std::string_view>& fields,
                         std::string& unquoted)
{
    fields.clear();
    unquoted.clear();
    unquoted.reserve(line.size()); // no reallocation below: the views into it stay valid
    std::size_t pos = 0;
    for (;;) {
        std::size_t start = pos;
        while (start < line.size() && line[start] == ' ') ++start;
        if (start < line.size() && line[start] == '"') {
            const std::size_t from = unquoted.size();
            std::size_t i = start + 1;
            for (;;) {
                if (i >= line.size()) return "aspas abertas e não fechadas na linha";
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        unquoted += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                unquoted += line[i++];
            }
            while (i < line.size() && line[i] == ' ') ++i;
            if (i < line.size() && line[i] != separator) return "texto depois das aspas de um campo";
            fields.emplace_back(unquoted.data() + from, unquoted.size() - from);
            pos = i;
        } else {
            const auto end = line.find(separator, pos);
            fields.push_back(line.substr(pos, end == std::string_view::npos ? line.size() - pos : end - pos));
            pos = end == std::string_view::npos ? line.size() : end;
        }
        if (pos >= line.size()) break;
        ++pos; // the separator
        if (pos == line.size()) {
            fields.emplace_back(); // an empty last field
            break;
        }
    }
    return nullptr;
}

} // namespace

place_input::place_input(const std::string& path) : m_lines(std::make_unique<line_source>(path))
{
    start();
}

place_input::~place_input() = default;

const std::string& place_input::name() const
{
    return m_lines->name();
}

long long place_input::line() const
{
    return m_lines->number();
}

void place_input::fail(const std::string& what) const
{
    throw input_error(at_line(name(), std::max(line(), 1LL), what));
}

// The first line that is not blank tells the layout.
void place_input::start()
{
    std::string_view first;
    do {
        if (!m_lines->next(first)) fail("entrada vazia: nem a contagem de locais nem um cabeçalho CSV");
        if (m_lines->number() == 1 && first.substr(0, byte_order_mark.size()) == byte_order_mark)
            first.remove_prefix(byte_order_mark.size());
    } while (is_blank_line(first));

    const std::string_view text = trimmed(first);
    if (!starts_number(text.front())) {
        read_header(first);
        m_layout = layout::table;
        return;
    }
    m_layout = layout::point_file;
    m_line = first;
    m_pos = 0;
    const double count = point_number("a contagem de locais");
    if (count < 0 || count != std::floor(count) || count > largest_count)
        fail("a contagem de locais deve ser um número inteiro de 0 em diante, encontrado " +
             cli::quoted(text.substr(0, text.find_first_of(" \t"))));
    m_count = static_cast<long long>(count);
}

bool place_input::next(input_place& place)
{
    const bool read = m_layout == layout::point_file ? next_point(place) : next_row(place);
    if (!read) return false;
    // The places and names the program's own runs accept, no others.
    if (!(std::abs(place.lon) <= engine::max_abs_longitude)) fail("longitude fora de -180 a 180");
    if (!(std::abs(place.lat) <= engine::max_abs_latitude)) fail("latitude fora de -90 a 90");
    if (!(place.alt >= engine::lowest_altitude && place.alt <= engine::highest_altitude))
        fail("altitude fora de -500 a 9000 m");
    if (const std::string problem = engine::name_problem(place.name); !problem.empty()) fail(problem);
    return true;
}

// ---- The program's point file, in its list syntax -------------------------------------------

// The next item as a number: blank lines before it are skipped; the item ends at a blank or the
// line end, and blanks after it up to the line end go with it.
double place_input::point_number(const char* what)
{
    for (;;) {
        while (m_pos < m_line.size() && is_blank(m_line[m_pos])) ++m_pos;
        if (m_pos < m_line.size()) break;
        if (!m_lines->next(m_line)) {
            const std::string where =
                m_count > 0 ? " no local " + std::to_string(m_read + 1) + " de " + std::to_string(m_count) : "";
            fail("o arquivo termina antes do esperado" + where + ": faltou " + what);
        }
        m_pos = 0;
    }
    if (!starts_number(m_line[m_pos]))
        fail("esperava " + std::string(what) + ", encontrado " + cli::quoted(trimmed(m_line.substr(m_pos))));
    const std::size_t start = m_pos;
    while (m_pos < m_line.size() && !is_blank(m_line[m_pos])) ++m_pos;
    const std::string_view token = m_line.substr(start, m_pos - start);
    const auto value = engine::parse_number(token);
    if (!value) fail(std::string(what) + " não é um número: " + cli::quoted(token));
    while (m_pos < m_line.size() && is_blank(m_line[m_pos])) ++m_pos;
    m_line_consumed = m_pos == m_line.size();
    return *value;
}

// The name: the rest of the line, trailing blanks dropped; empty when the altitude ended its line.
std::string_view place_input::point_name()
{
    if (m_line_consumed) {
        m_line_consumed = false;
        return {};
    }
    const std::string_view rest = trimmed(m_line.substr(m_pos));
    m_pos = m_line.size();
    m_line_consumed = true;
    return rest;
}

bool place_input::next_point(input_place& place)
{
    if (m_read == m_count) return false; // whatever follows the promised places is not read
    place.lon = point_number("a longitude");
    place.lat = point_number("a latitude");
    place.alt = point_number("a altitude");
    name_place(place, point_name());
    ++m_read;
    return true;
}

// The place's name in UTF-8 (a name that is not UTF-8 is read as Latin-1) and the line it ends on.
void place_input::name_place(input_place& place, std::string_view name)
{
    if (engine::is_valid_utf8(name))
        m_place_name.assign(name);
    else
        m_place_name = engine::latin1_to_utf8(name);
    place.name = m_place_name;
    place.line = line();
}

// ---- A table with a header ----------------------------------------------------------------

// A record whose quoted field holds line breaks: its lines joined with "\n", up to the line that
// closes the quotes. As long as a line can be, at most.
std::string_view place_input::multiline_record(std::string_view first)
{
    const long long start = line();
    m_record.assign(first);
    field_state state = field_state::quoted;
    while (state == field_state::quoted) {
        std::string_view more;
        if (!m_lines->next(more) || m_record.size() + 1 + more.size() > line_source::max_line)
            throw input_error(at_line(name(), start, "aspas abertas e não fechadas"));
        m_record += '\n';
        m_record += more;
        state = state_after(more, m_separator, state);
    }
    return m_record;
}

void place_input::read_header(std::string_view header)
{
    m_separator = header.find('\t') != std::string_view::npos  ? '\t'
                  : header.find(';') != std::string_view::npos ? ';'
                                                               : ',';
    if (const char* wrong = split_fields(header, m_separator, m_fields, m_unquoted)) fail(wrong);
    m_columns = m_fields.size();
    bool lon = false, lat = false, alt = false;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const std::string column = lowercase(trimmed(m_fields[i]));
        const auto take = [&](bool& seen, std::size_t& index) {
            if (seen) fail("o cabeçalho repete a coluna " + cli::quoted(column));
            seen = true;
            index = i;
        };
        if (column == "lon" || column == "longitude")
            take(lon, m_lon);
        else if (column == "lat" || column == "latitude")
            take(lat, m_lat);
        else if (column == "alt" || column == "altitude")
            take(alt, m_alt);
        else if (column == "nome" || column == "name")
            take(m_has_name, m_name);
    }
    std::string missing;
    for (const auto& [seen, what] : {std::pair{lon, "lon"}, std::pair{lat, "lat"}, std::pair{alt, "alt"}})
        if (!seen) missing += std::string(missing.empty() ? "" : ", ") + what;
    if (!missing.empty())
        fail("esperava a contagem de locais ou um cabeçalho CSV com as colunas lon, lat e alt; falta " + missing +
             " em " + cli::quoted(trimmed(header)));
}

double place_input::table_number(std::string_view field, const char* what) const
{
    field = trimmed(field, " ");
    if (field.empty()) fail("falta " + std::string(what));
    // A table whose fields are not kept apart by commas may write a decimal comma.
    const auto value = engine::parse_number(field, m_separator == ',' ? engine::decimal_mark::point
                                                                      : engine::decimal_mark::point_or_comma);
    if (!value) fail(std::string(what) + " não é um número: " + cli::quoted(field));
    return *value;
}

bool place_input::next_row(input_place& place)
{
    std::string_view row;
    do {
        if (!m_lines->next(row)) return false;
    } while (is_blank_line(row));
    if (state_after(row, m_separator, field_state::start) == field_state::quoted) row = multiline_record(row);
    if (const char* wrong = split_fields(row, m_separator, m_fields, m_unquoted)) fail(wrong);
    if (m_fields.size() != m_columns)
        fail("a linha tem " + std::to_string(m_fields.size()) + " campos e o cabeçalho, " + std::to_string(m_columns) +
             (m_separator == ',' ? " (um nome com vírgula vai entre aspas)" : ""));
    place.lon = table_number(m_fields[m_lon], "a longitude");
    place.lat = table_number(m_fields[m_lat], "a latitude");
    place.alt = table_number(m_fields[m_alt], "a altitude");
    name_place(place, m_has_name ? trimmed(m_fields[m_name], " ") : std::string_view{});
    return true;
}

} // namespace cli
