// place_input.cpp: the places of a point file or a CSV/TSV table, read a block at a time.
#include "cli/place_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "cli/cli_errors.h"
#include "cli/line_source.h"
#include "engine/text/text.h"
#include "engine/text/value_checks.h"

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

// The separator a line of a table uses: the first of tab, ';' and ',' it holds.
char separator_of(std::string_view line)
{
    return line.find('\t') != std::string_view::npos ? '\t' : line.find(';') != std::string_view::npos ? ';' : ',';
}

// A row of separators and blanks alone, what a spreadsheet writes for an empty row.
bool is_empty_row(std::string_view line, char separator)
{
    return std::all_of(line.begin(), line.end(), [separator](char c) { return is_blank(c) || c == separator; });
}

engine::decimal_mark decimal_mark_of(char separator)
{
    // A table whose fields are not kept apart by commas may write a decimal comma.
    return separator == ',' ? engine::decimal_mark::point : engine::decimal_mark::point_or_comma;
}

// The names a column of each kind goes by, best first: where a header has two of them (a "nome"
// and a "municipio"), the first in this list wins.
struct column_kind
{
    const char* what; ///< as messages name it
    std::vector<std::string_view> names;
};

const column_kind longitude_names{"longitude", {"lon", "longitude", "long", "lng", "x"}};
const column_kind latitude_names{"latitude", {"lat", "latitude", "y"}};
const column_kind altitude_names{
    "altitude", {"alt", "altitude", "altitude_m", "alt_m", "elevacao", "elevacao_m", "elevation", "elev", "cota", "z"}};
const column_kind name_names{"nome",
                             {"nome", "name", "municipio", "cidade", "local", "localidade", "estacao", "posto",
                              "nome_municipio", "nome_estacao", "nome_do_municipio", "nome_da_estacao"}};

// Accented Latin-1 letters (UTF-8 C3 80..C3 BF) without their accents; 0 for the others.
constexpr char unaccented[64] = {'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
                                 0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   0,   'u', 'u', 'u', 'u', 'y', 0,   0,
                                 'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
                                 0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   0,   'u', 'u', 'u', 'u', 'y', 0,   'y'};

} // namespace

std::string header_key(std::string_view text)
{
    text = trimmed(text);
    std::string key;
    key.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (static_cast<unsigned char>(c) == 0xC3 && next >= 0x80 && next <= 0xBF && unaccented[next - 0x80] != 0) {
            key += unaccented[next - 0x80];
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            key += static_cast<char>(c - 'A' + 'a');
        } else if (c == ' ' || c == '-' || c == '\t') {
            key += '_';
        } else {
            key += c;
        }
    }
    return key;
}

place_input::place_input(const std::string& path, const column_choice& chosen)
    : place_input(std::make_unique<line_source>(path), chosen)
{
}

place_input::place_input(std::unique_ptr<line_source> lines, const column_choice& chosen) : m_lines(std::move(lines))
{
    start(chosen);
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

engine::decimal_mark place_input::decimal_mark() const
{
    return m_layout == layout::table ? decimal_mark_of(m_separator) : engine::decimal_mark::point;
}

void place_input::fail(const std::string& what) const
{
    throw input_error(at_line(name(), std::max(line(), 1LL), what));
}

// The first line that is not blank tells the layout.
void place_input::start(const column_choice& chosen)
{
    std::string_view first;
    do {
        if (!m_lines->next(first)) fail("entrada vazia: nem a contagem de locais nem um cabeçalho CSV");
        if (m_lines->number() == 1 && first.substr(0, byte_order_mark.size()) == byte_order_mark)
            first.remove_prefix(byte_order_mark.size());
    } while (is_empty_row(first, separator_of(first)));

    const std::string_view text = trimmed(first);
    const bool numeric = starts_number(text.front()) || text.front() == '+';
    if (numeric && text.find_first_of("\t;,") != std::string_view::npos) {
        if (!chosen.lon.empty() || !chosen.lat.empty() || !chosen.alt.empty() || !chosen.name.empty())
            fail("--colunas escolhe colunas pelo nome, mas a primeira linha não é um cabeçalho: " + quoted(text));
        take_headerless(first);
        m_layout = layout::table;
        return;
    }
    if (!numeric) {
        read_header(first, chosen);
        m_layout = layout::table;
        return;
    }
    m_layout = layout::point_file;
    m_column_names = {"lon", "lat", "alt", "nome"};
    m_line = first;
    m_pos = 0;
    std::string count_text;
    const double count = point_number("a contagem de locais", count_text);
    if (!m_problem.empty()) fail(m_problem);
    if (count < 0 || count != std::floor(count) || count > largest_count)
        fail("a contagem de locais deve ser um número inteiro de 0 em diante, encontrado " +
             cli::quoted(text.substr(0, text.find_first_of(" \t"))));
    m_count = static_cast<long long>(count);
}

// A table whose first line holds numbers: longitude, latitude, then altitude and name when there
// are that many columns; the first line is its first row.
void place_input::take_headerless(std::string_view first)
{
    m_separator = separator_of(first);
    m_headerless = true;
    std::string converted;
    const std::string_view text = as_utf8(first, converted);
    if (split_fields(text, m_separator, m_fields, m_unquoted)) m_fields.assign(1, text);
    m_columns = std::max<std::size_t>(m_fields.size(), 2);
    for (std::size_t i = 0; i < m_columns; ++i)
        m_column_names.push_back(i < 4 ? std::string(std::array{"lon", "lat", "alt", "nome"}[i])
                                       : "coluna_" + std::to_string(i + 1));
    m_lon = 0;
    m_lat = 1;
    m_has_alt = m_columns >= 3;
    m_alt = 2;
    m_has_name = m_columns >= 4;
    m_name = 3;
    m_first_row.assign(first);
    m_first_row_line = line();
    m_first_row_pending = true;
}

bool place_input::next(input_place& place)
{
    m_problem.clear();
    place = input_place{};
    const bool read = m_layout == layout::point_file ? next_point(place) : next_row(place);
    if (!read) return false;
    if (m_problem.empty()) check_place(place);
    place.problem = m_problem;
    place.located = place.located && std::abs(place.lon) <= engine::max_abs_longitude &&
                    std::abs(place.lat) <= engine::max_abs_latitude;
    return true;
}

void place_input::set_problem(input_place&, std::string problem)
{
    if (m_problem.empty()) m_problem = std::move(problem);
}

// The places and names the program's own runs accept, no others.
void place_input::check_place(input_place& place)
{
    if (!(std::abs(place.lon) <= engine::max_abs_longitude))
        set_problem(place, "longitude fora de -180 a 180");
    else if (!(std::abs(place.lat) <= engine::max_abs_latitude))
        set_problem(place, "latitude fora de -90 a 90");
    else if (place.alt_given && !(place.alt >= engine::lowest_altitude && place.alt <= engine::highest_altitude))
        set_problem(place, "altitude fora de -500 a 9000 m");
    else if (std::string problem = engine::name_problem(place.name); !problem.empty())
        set_problem(place, std::move(problem));
}

// text in UTF-8: as it is when valid, else read as Windows-1252 into converted.
std::string_view place_input::as_utf8(std::string_view text, std::string& converted)
{
    if (engine::is_valid_utf8(text)) return text;
    converted = engine::windows1252_to_utf8(text);
    return converted;
}

// ---- The program's point file, in its list syntax -------------------------------------------

// The next item of a place, as written: blank lines before it are skipped; the item ends at a
// blank or the line end, and blanks after it up to the line end go with it. An item that does not
// begin like a number is not taken (empty is returned): it makes the place's problem, and it and
// what follows it on its line are left for the name. The end of the input before the item fails
// the read.
std::string_view place_input::point_item(const char* what)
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
    m_line_consumed = false;
    if (!starts_number(m_line[m_pos])) {
        if (m_problem.empty())
            m_problem = "esperava " + std::string(what) + ", encontrado " + cli::quoted(trimmed(m_line.substr(m_pos)));
        return {};
    }
    const std::size_t start = m_pos;
    while (m_pos < m_line.size() && !is_blank(m_line[m_pos])) ++m_pos;
    const std::string_view item = m_line.substr(start, m_pos - start);
    while (m_pos < m_line.size() && is_blank(m_line[m_pos])) ++m_pos;
    m_line_consumed = m_pos == m_line.size();
    return item;
}

// The next item as a number, its text (UTF-8) kept in text: an item that is no number makes the
// place's problem, unless it has one already, and 0 is returned.
double place_input::point_number(const char* what, std::string& text)
{
    const std::string_view item = point_item(what);
    std::string converted;
    text.assign(as_utf8(item, converted));
    if (item.empty() || !m_problem.empty()) return 0;
    const auto value = engine::parse_number(item);
    if (!value) m_problem = std::string(what) + " não é um número: " + cli::quoted(item);
    return value.value_or(0);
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
    // The items are kept as they stood, whether they are numbers or not (a place that cannot be
    // estimated keeps its fields, as a table's row does): a record may go on over several lines,
    // and the lines read after an item may move it in the reader's buffer.
    place.lon = point_number("a longitude", m_point_texts[0]);
    place.lat = point_number("a latitude", m_point_texts[1]);
    place.located = m_problem.empty();
    place.alt = point_number("a altitude", m_point_texts[2]);
    place.lon_text = m_point_texts[0];
    place.lat_text = m_point_texts[1];
    place.alt_text = m_point_texts[2];
    std::string converted;
    m_place_name.assign(as_utf8(point_name(), converted));
    place.name = m_place_name;
    m_fields = {place.lon_text, place.lat_text, place.alt_text, place.name};
    place.columns = m_fields;
    place.line = line();
    ++m_read;
    return true;
}

// ---- A table ----------------------------------------------------------------------------------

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

void place_input::read_header(std::string_view header, const column_choice& chosen)
{
    m_separator = separator_of(header);
    std::string converted;
    header = as_utf8(header, converted);
    if (const char* wrong = split_fields(header, m_separator, m_fields, m_unquoted)) fail(wrong);
    m_columns = m_fields.size();
    for (const std::string_view field : m_fields) m_column_names.emplace_back(trimmed(field));

    // Each kind's column: the one the user named, or the header's best synonym.
    const auto find = [&](const column_kind& kind, const std::string& named, std::size_t& index) {
        if (!named.empty()) {
            const std::string wanted = header_key(named);
            for (std::size_t i = 0; i < m_columns; ++i)
                if (header_key(m_fields[i]) == wanted) {
                    index = i;
                    return true;
                }
            fail("--colunas: o cabeçalho não tem a coluna " + cli::quoted(named) + " (" + kind.what + ")");
        }
        std::size_t best = kind.names.size();
        for (std::size_t i = 0; i < m_columns; ++i) {
            const std::string key = header_key(m_fields[i]);
            const auto at = std::find(kind.names.begin(), kind.names.end(), key);
            if (at == kind.names.end()) continue;
            const auto rank = static_cast<std::size_t>(at - kind.names.begin());
            if (rank == best) fail("o cabeçalho repete a coluna " + cli::quoted(m_column_names[i]));
            if (rank < best) {
                best = rank;
                index = i;
            }
        }
        return best < kind.names.size();
    };
    const bool lon = find(longitude_names, chosen.lon, m_lon);
    const bool lat = find(latitude_names, chosen.lat, m_lat);
    m_has_alt = find(altitude_names, chosen.alt, m_alt);
    m_has_name = find(name_names, chosen.name, m_name);
    if (!lon || !lat)
        fail(std::string("esperava a contagem de locais ou um cabeçalho CSV com colunas de longitude (lon, longitude "
                         "ou x) e de latitude (lat, latitude ou y); falta ") +
             (!lon && !lat ? "a longitude e a latitude" : !lon ? "a longitude" : "a latitude") + " em " +
             cli::quoted(trimmed(header)) + " (dê os nomes com --colunas lon=...,lat=...)");
    // A column has one role: the altitude taken from the longitude's column would be estimated
    // without a word.
    const std::array<std::pair<const char*, const std::size_t*>, 4> roles{{{"a longitude", &m_lon},
                                                                           {"a latitude", &m_lat},
                                                                           {"a altitude", m_has_alt ? &m_alt : nullptr},
                                                                           {"o nome", m_has_name ? &m_name : nullptr}}};
    for (std::size_t i = 0; i < roles.size(); ++i)
        for (std::size_t j = i + 1; j < roles.size(); ++j)
            if (roles[i].second && roles[j].second && *roles[i].second == *roles[j].second)
                fail(std::string("--colunas: ") + roles[i].first + " e " + roles[j].first + " são a mesma coluna, " +
                     cli::quoted(m_column_names[*roles[i].second]));
}

// A coordinate of a row: empty, or no number, makes the place's problem.
void place_input::read_coordinates(input_place& place)
{
    const engine::decimal_mark mark = decimal_mark_of(m_separator);
    const auto number = [&](std::size_t column, const char* what, std::string_view& text) -> std::optional<double> {
        text = trimmed(m_fields[column], " ");
        if (text.empty()) return std::nullopt;
        const auto value = engine::parse_number(text, mark);
        if (!value) set_problem(place, std::string(what) + " não é um número: " + cli::quoted(text));
        return value;
    };
    const auto lon = number(m_lon, "a longitude", place.lon_text);
    if (!lon && place.lon_text.empty()) set_problem(place, "falta a longitude");
    const auto lat = number(m_lat, "a latitude", place.lat_text);
    if (!lat && place.lat_text.empty()) set_problem(place, "falta a latitude");
    std::optional<double> alt;
    if (m_has_alt) alt = number(m_alt, "a altitude", place.alt_text);
    place.lon = lon.value_or(0);
    place.lat = lat.value_or(0);
    place.located = lon && lat;
    place.alt = alt.value_or(0);
    place.alt_given = alt.has_value();
}

bool place_input::next_row(input_place& place)
{
    std::string_view row;
    long long row_line = 0;
    if (m_first_row_pending) {
        m_first_row_pending = false;
        row = m_first_row;
        row_line = m_first_row_line;
    } else {
        do {
            if (!m_lines->next(row)) return false;
        } while (is_empty_row(row, m_separator));
        if (state_after(row, m_separator, field_state::start) == field_state::quoted) row = multiline_record(row);
        row_line = line();
    }
    row = as_utf8(row, m_converted);
    if (const char* wrong = split_fields(row, m_separator, m_fields, m_unquoted)) {
        set_problem(place, wrong);
        m_fields.clear();
    } else if (m_fields.size() != m_columns) {
        set_problem(place, "a linha tem " + std::to_string(m_fields.size()) + " campos e " +
                               (m_headerless ? "a primeira linha, " : "o cabeçalho, ") +
                               std::to_string(m_columns) +
                               (m_separator == ',' ? " (um nome com vírgula vai entre aspas)" : ""));
    }
    // As many columns as the header's, whatever the row held, so that the table written stays square.
    m_fields.resize(m_columns);
    place.columns = m_fields;
    place.line = row_line;
    if (m_problem.empty()) read_coordinates(place);
    if (m_has_name) place.name = trimmed(m_fields[m_name], " ");
    return true;
}

} // namespace cli
