// place_input.h: the places of a point file or a CSV/TSV table, read a block at a time from a file
// or standard input, so that an input of any length takes the same memory.
//
// The layout is told by the first line that is not blank:
// - a count alone (it begins like a number and has no separator) means the program's own point
//   file, in its list syntax (the count, then per place longitude, latitude, altitude and the
//   name, which runs to the end of its line);
// - numbers kept apart by a tab, ';' or ',' mean a table without a header, its columns taken as
//   longitude, latitude and, when there are that many, altitude and name;
// - anything else is the header of a table whose separator is a tab, ';' or ',' (the first of them
//   the header holds). Its columns are found by their names, whatever their case and accents, among
//   the usual synonyms (lon, longitude, x; lat, latitude, y; alt, altitude, altitude_m, elevacao;
//   nome, name, município, cidade, local, estação...), or as the user names them (--colunas).
// A table with ';' or tabs may write numbers with a decimal comma. Rows of separators and blanks
// alone (a spreadsheet's empty rows) are skipped. Texts are UTF-8, or Windows-1252 where a line is
// not valid UTF-8; UTF-16 with its byte-order mark is read too (line_source).
//
// A row whose place cannot be estimated as it stands (a coordinate missing or no number, outside
// the Earth's ranges, a bad name, a row with too few or too many fields) is still handed on, with
// the reason in input_place::problem: the caller decides whether that stops the run.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/text.h"

namespace cli {

/// One place as read; the views stay valid until the next read.
struct input_place
{
    std::string_view name;            ///< UTF-8
    double lon = 0, lat = 0, alt = 0; ///< when problem is empty: numbers within the Earth's ranges
    std::string_view lon_text, lat_text, alt_text; ///< as written in the input, blanks around taken off
    bool alt_given = true;      ///< false when the altitude was empty or the table has no column for it
    bool located = false;       ///< longitude and latitude are numbers within the Earth's ranges
    long long line = 0;         ///< the line that ends the place's record
    std::string_view problem;   ///< why the place cannot be estimated; empty when it can
    std::span<const std::string_view> columns; ///< the row's fields in UTF-8, as many as column_names()
};

/// The columns the user names (--colunas): empty names are looked for among the synonyms.
struct column_choice
{
    std::string lon, lat, alt, name;
};

class line_source;

class place_input
{
public:
    /// Opens path, or standard input for "-". @throws input_error when it cannot be read, is empty,
    /// or its header lacks a longitude or latitude column (or one chosen does not exist).
    explicit place_input(const std::string& path, const column_choice& chosen = {});
    /// The same, from lines of any source (bytes in memory among them).
    explicit place_input(std::unique_ptr<line_source> lines, const column_choice& chosen = {});
    ~place_input();
    place_input(const place_input&) = delete;
    place_input& operator=(const place_input&) = delete;

    /// Reads the next place into place; false at the end of the input (for a point file, once
    /// its count of places has been read). @throws input_error when the input itself cannot be
    /// read on (a point file that ends early, quotes open to the end, a line that is not text).
    bool next(input_place& place);

    /// The input's name in messages: the path, or "(entrada padrão)".
    const std::string& name() const;

    /// The line the reader has reached.
    long long line() const;

    /// The names of the input's columns (UTF-8): the header's, or for a point file and a table
    /// without a header "lon", "lat", "alt", "nome", "coluna_5"...
    const std::vector<std::string>& column_names() const { return m_column_names; }

    /// True when the input is a table whose first line holds numbers, not names.
    bool headerless() const { return m_headerless; }

    /// The separator of a table's fields (',', ';' or tab); 0 for the program's point file.
    char separator() const { return m_layout == layout::table ? m_separator : 0; }

    /// How the input's numbers may write their decimals: a table whose fields are not kept apart by
    /// commas may use a decimal comma.
    engine::decimal_mark decimal_mark() const;

private:
    enum class layout { unknown, point_file, table };

    void start(const column_choice& chosen);
    bool next_point(input_place& place);
    bool next_row(input_place& place);
    void read_header(std::string_view header, const column_choice& chosen);
    void take_headerless(std::string_view first);
    std::string_view point_item(const char* what);
    double point_number(const char* what, std::string& text);
    std::string_view point_name();
    void read_coordinates(input_place& place);
    std::string_view multiline_record(std::string_view first);
    std::string_view as_utf8(std::string_view text, std::string& converted);
    void check_place(input_place& place);
    void set_problem(input_place& place, std::string problem);
    [[noreturn]] void fail(const std::string& what) const;

    std::unique_ptr<line_source> m_lines;
    layout m_layout = layout::unknown;

    // The program's point file: the line being read and where in it.
    std::string_view m_line;
    std::size_t m_pos = 0;
    bool m_line_consumed = false; ///< the last number took the rest of its line, line end included
    long long m_count = 0;        ///< places the file's count promises
    long long m_read = 0;
    std::array<std::string, 3> m_point_texts; ///< the place's longitude, latitude and altitude as written

    // A table: the separator and where the columns stand.
    char m_separator = ',';
    std::size_t m_columns = 0;
    std::size_t m_lon = 0, m_lat = 0, m_alt = 0, m_name = 0;
    bool m_has_alt = false, m_has_name = false;
    bool m_headerless = false;
    std::string m_first_row; ///< a table without a header: its first line, a row to read first
    long long m_first_row_line = 0;
    bool m_first_row_pending = false;
    std::vector<std::string_view> m_fields;
    std::string m_unquoted; ///< the fields that were quoted, without their quotes
    std::string m_record;   ///< a record of several lines (a quoted field holding line breaks)
    std::string m_converted; ///< a record that was not UTF-8, converted

    std::vector<std::string> m_column_names;
    std::string m_place_name;
    std::string m_problem;
};

/// text as a header name is compared: blanks around taken off, lower case, accents dropped
/// (ASCII letters and Latin-1 accented letters), blanks and '-' inside as '_'.
std::string header_key(std::string_view text);

} // namespace cli
