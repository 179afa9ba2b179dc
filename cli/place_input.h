// place_input.h: the places of a point file or a CSV/TSV table, read a block at a time from a file
// or standard input, so that an input of any length takes the same memory.
//
// The layout is told by the first line that is not blank: a count (it begins like a number) means
// the program's own point file, in its list syntax (the count, then per place longitude, latitude,
// altitude and the name, which runs to the end of its line); anything else is the header of a
// table whose separator is a tab, ';' or ',' (the first of them the header holds), naming the
// columns lon/longitude, lat/latitude, alt/altitude and, if there is one, nome/name. A table with
// ';' or tabs may write numbers with a decimal comma. Texts are UTF-8, or Latin-1 where they are
// not valid UTF-8.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

/// One place as read.
struct input_place
{
    std::string_view name; ///< UTF-8; valid until the next read
    double lon = 0, lat = 0, alt = 0;
    long long line = 0; ///< the line that ends the place's record
};

class line_source;

class place_input
{
public:
    /// Opens path, or standard input for "-". @throws input_error when it cannot be read.
    explicit place_input(const std::string& path);
    ~place_input();
    place_input(const place_input&) = delete;
    place_input& operator=(const place_input&) = delete;

    /// Reads the next place into place; false at the end of the input (for a point file, once
    /// its count of places has been read). @throws input_error naming the line and what is wrong.
    bool next(input_place& place);

    /// The input's name in messages: the path, or "(entrada padrão)".
    const std::string& name() const;

    /// The line the reader has reached.
    long long line() const;

private:
    enum class layout { unknown, point_file, table };

    void start();
    bool next_point(input_place& place);
    bool next_row(input_place& place);
    void read_header(std::string_view header);
    double point_number(const char* what);
    std::string_view point_name();
    double table_number(std::string_view field, const char* what) const;
    std::string_view multiline_record(std::string_view first);
    void name_place(input_place& place, std::string_view name);
    [[noreturn]] void fail(const std::string& what) const;

    std::unique_ptr<line_source> m_lines;
    layout m_layout = layout::unknown;

    // The program's point file: the line being read and where in it.
    std::string_view m_line;
    std::size_t m_pos = 0;
    bool m_line_consumed = false; ///< the last number took the rest of its line, line end included
    long long m_count = 0;        ///< places the file's count promises
    long long m_read = 0;

    // A table: the separator and where the columns stand.
    char m_separator = ',';
    std::size_t m_columns = 0;
    std::size_t m_lon = 0, m_lat = 0, m_alt = 0, m_name = 0;
    bool m_has_name = false;
    std::vector<std::string_view> m_fields;
    std::string m_unquoted; ///< the fields that were quoted, without their quotes
    std::string m_record;   ///< a record of several lines (a quoted field holding line breaks)

    std::string m_place_name;
};

} // namespace cli
