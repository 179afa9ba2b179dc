// report_writer.h: print zones and picture formats shared by both reports.
//
// A report is written as print statements: items, each followed by a separator. "zone" moves to
// the next print zone (columns 0, 14, 28, ...; from a zone start it moves a whole zone on),
// "join" puts the next item right after, "end" ends the line (CR LF). Columns count characters,
// not bytes. Files are UTF-8.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/files/output_file.h"

namespace engine {

inline constexpr int zone_width = 14;

/// Separator after an item of a print statement.
enum class sep { zone, join, end };

struct print_item
{
    std::string_view text;
    sep after;
};

class report_writer
{
public:
    /// Starts a new file that replaces path when close() has written it whole (output_file, as the
    /// program's own file: a symbolic link there is replaced, never followed); until then path
    /// keeps what it held, and a writer destroyed before close() leaves it so. @throws
    /// output_error when path exists and is not a regular file or a symbolic link (a folder, a
    /// pipe, a device), or when the new file cannot be created.
    explicit report_writer(const std::filesystem::path& path);

    /// One print statement. A statement whose last item carries join leaves the line open.
    /// @throws data_error when the file cannot be written.
    void print(std::initializer_list<print_item> items);

    /// An empty print statement: a line end alone.
    void print_line_end();

    /// Writes what is left and puts the file in place of path. @throws data_error when the file
    /// could not be written whole; path then keeps what it held.
    void close();

    /// Current column, in characters from 0 at the start of the line.
    int column() const { return m_column; }

private:
    void flush();

    // Lines are gathered and written in blocks: one stream call per block, not per item.
    static constexpr std::size_t flush_size = 64 * 1024;

    output_file m_out;
    std::string m_pending;
    int m_column = 0;
};

/// value written by a picture: "#" an optional digit, "0" a required digit, "." the decimal
/// point, anything else copied. The value is rounded to as many decimals as the picture has digit
/// characters after its point, halves as the exact binary value rounds (as printf); the integer
/// part is written whole, padded with zeros up to the count of "0"s before the point (a zero
/// integer part with no "0" required is left out). A minus sign goes right before the digits,
/// after any leading characters: "  ####00.00" gives "  -05.20" for -5.2. A value that rounds to
/// zero gets no sign. Characters after the first digit character are written after the number.
std::string format_picture(double value, std::string_view picture);

} // namespace engine
