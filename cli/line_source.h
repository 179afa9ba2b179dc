// line_source.h: the lines of a file, of standard input or of bytes in memory, read a block at a
// time. Input that begins with a UTF-16 byte-order mark (a spreadsheet's "Unicode text") is turned
// into UTF-8 as it is read; any other input is passed on as its bytes.
#pragma once

#include <memory>

#include <string>
#include <string_view>
#include <vector>

namespace cli {

class line_source
{
public:
    /// Longest line accepted, in bytes, wherever it stands in the input: a longer one is taken for
    /// a file that is not text.
    static constexpr std::size_t max_line = 1 << 20;

    /// Bytes asked of each read.
    static constexpr std::size_t block_size = 1 << 20;

    /// Opens path for reading, or takes standard input for "-". Pipes and devices are read as
    /// they come, as any command-line tool reads them. @throws input_error when it cannot be opened
    /// or is a folder.
    explicit line_source(const std::string& path);

    /// The lines of bytes (which must outlive the source), named name in messages. block is the
    /// bytes asked of each read (at least 4; half of them for UTF-16, which is read apart): the
    /// lines come out the same whatever its size, and a small one puts the edges of the reads and
    /// of the buffers where a test wants them.
    line_source(std::string_view bytes, std::string name, std::size_t block = block_size);

    ~line_source();
    line_source(const line_source&) = delete;
    line_source& operator=(const line_source&) = delete;

    /// The next line without its line end (CR LF, LF or CR), or false at the end of the input.
    /// The view stays valid until the next call. @throws input_error when reading fails or a line
    /// passes max_line.
    bool next(std::string_view& line);

    /// Number of the line returned last, from 1; 0 before the first.
    long long number() const { return m_number; }

    /// The input's name in messages.
    const std::string& name() const { return m_name; }

private:
    class utf16_decoder;

    void fill();
    std::size_t read_some(char* to, std::size_t room);
    std::size_t read_raw(char* to, std::size_t room);
    void look_for_utf16();
    [[noreturn]] void too_long() const;

    std::string m_name;
    int m_fd = -1; ///< -1 for bytes in memory
    bool m_owns = false;
    std::string_view m_memory; ///< the bytes in memory not read yet
    std::size_t m_block = block_size;
    bool m_eof = false;
    std::size_t m_buffer_size; ///< a line and a block after it, or less for bytes in memory
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0, m_end = 0;
    long long m_number = 0;
    bool m_started = false;                   ///< the start of the input was looked at for a UTF-16 mark
    std::unique_ptr<utf16_decoder> m_decoder; ///< set for UTF-16 input
};

} // namespace cli
