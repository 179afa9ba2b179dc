// line_file.h: reading the program's line-based data files (gazetteer, fit stations, accuracy):
// the whole file at once, then line by line, each line split at spaces, a name running to its end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class line_file
{
public:
    /// Reads the whole file. @throws data_error when it is missing, unreadable or not a regular file.
    explicit line_file(const std::filesystem::path& path);

    /// The next line without its line end (CR LF, LF or CR). @throws data_error at the end of the file.
    std::string_view line();

    /// True when no line is left.
    bool at_end() const { return m_at >= m_bytes.size(); }

    /// The next space-separated field of text, taken off its front. @throws data_error when none is left.
    std::string_view field(std::string_view& text);

    /// The next field as a finite number (point as the decimal separator).
    /// @throws data_error when it is missing or not a number.
    double number(std::string_view& text);

    /// The next field as a whole number in [min, max]. @throws data_error when it is not.
    int integer(std::string_view& text, int min, int max);

    /// The rest of text without its leading and trailing spaces (a name at the end of a line).
    static std::string rest(std::string_view text);

    /// Throws data_error naming the file and the line last read: "<path>: linha <n>: <why>".
    [[noreturn]] void fail(const std::string& why) const;

private:
    std::string m_bytes;
    std::filesystem::path m_path;
    std::size_t m_at = 0;
    int m_line = 0;
};

} // namespace engine
