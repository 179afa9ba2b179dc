// report_text.h: print statements laid out in memory, for reports that are handed on a block at a
// time (the command line writes them to its own output) rather than written to a file of their own.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/files/report_writer.h"

namespace engine {

/// Appends one print statement to text, with the same zones, joins and line ends as
/// report_writer::print; column is the current column in characters and moves on with the text.
void append_statement(std::string& text, int& column, std::initializer_list<print_item> items);

/// A report being laid out into a text the caller owns, and the current column.
class report_text
{
public:
    /// Appends to text, whose end is taken to be the start of a line.
    explicit report_text(std::string& text) : m_text(text) {}

    /// One print statement (see report_writer::print).
    void print(std::initializer_list<print_item> items) { append_statement(m_text, m_column, items); }

    /// An empty print statement: a line end alone.
    void print_line_end() { print({{"", sep::end}}); }

    /// Current column, in characters from 0 at the start of the line.
    int column() const { return m_column; }

private:
    std::string& m_text; ///< the caller may write it away and clear it between lines
    int m_column = 0;
};

} // namespace engine
