// list_reader.h: reads the program's data files item by item.
//
// The syntax: items on a line are separated by spaces (tabs too); an item that begins with a
// minus sign, a digit or a point is a number (point as the decimal separator, whatever the
// locale) and ends at the first space or line end; any other item is a text running to the end
// of its line. Spaces after the last item of a line are consumed with it, line end included, so
// the next read starts on the next line. Line ends may be CR LF, LF or CR; blank lines before an
// item are skipped. Texts that are not valid UTF-8 are taken as Latin-1 and converted.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/list_value.h"
#include "engine/text/text.h"
#include "engine/text/errors.h"

namespace engine {

/// Longest item the reader takes, in characters: a text (a station or point name) or a number
/// longer than this fails the read, which stops there instead of taking a line of any length
/// into memory.
inline constexpr std::size_t max_item_chars = max_name_chars;

class list_reader
{
public:
    /// Opens path for reading. @throws data_error when it is missing, unreadable or not a regular
    /// file (a directory, a pipe, a device).
    explicit list_reader(const std::filesystem::path& path);

    /// The next item, number or text. @throws data_error at the end of the file, for an item
    /// that begins like a number but is none ("1.2.3", "--5"), or for one longer than
    /// max_item_chars.
    list_value next_item();

    /// The next item as a number. @throws data_error as next_item, or when the item is a text.
    double next_number();

    /// The next item as a whole number in [min, max]. @throws data_error when it is not.
    int next_integer(int min, int max);

    /// The last item of a record: the rest of the current line as text, trailing spaces dropped,
    /// whatever it begins with. Empty when the line holds nothing more (the line end is left for
    /// the next read, which starts on the next line either way).
    /// @throws data_error when the text is longer than max_item_chars.
    std::string next_text();

    /// The last item of a record that names a place (next_text) checked as a name: no control
    /// character (a tab among them) and at most max_name_chars characters.
    /// @throws data_error naming the problem (engine::name_problem).
    std::string next_name();

    /// The next n characters exactly as they stand, nothing skipped before them.
    /// @throws data_error when the file ends first.
    std::string raw(std::size_t n);

    /// Closes the file; the destructor does it too.
    void close();

    const std::filesystem::path& path() const { return m_path; }

private:
    int peek();
    int get();
    void skip_blanks();
    bool at_line_end();
    void consume_line_end();
    void consume_rest_if_blank();
    std::string read_until_line_end();
    [[noreturn]] void fail(const std::string& what, data_problem problem = data_problem::malformed) const;

    std::filesystem::path m_path;
    std::filebuf m_file;
    bool m_line_consumed = false; ///< the last item took its line end with it
};

} // namespace engine
