// line_source.cpp: the lines of a file or of standard input, read a block at a time.
#include "cli/line_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/cli_errors.h"
#include "engine/text/system_text.h"

namespace cli {

// UTF-16 (little- or big-endian, as its byte-order mark said) to UTF-8, through iconv, from raw
// bytes of its own; a character split between two reads waits for the rest.
class line_source::utf16_decoder
{
public:
    /// raw_size: raw bytes read at a time, at least 4.
    utf16_decoder(bool little_endian, std::size_t raw_size)
        : m_convert(iconv_open("UTF-8", little_endian ? "UTF-16LE" : "UTF-16BE")), m_raw(raw_size)
    {
    }
    ~utf16_decoder()
    {
        if (ok()) iconv_close(m_convert);
    }
    utf16_decoder(const utf16_decoder&) = delete;
    utf16_decoder& operator=(const utf16_decoder&) = delete;

    bool ok() const { return m_convert != reinterpret_cast<iconv_t>(-1); }

    /// Where the next raw bytes go, and how many fit there (never 0: what convert leaves behind is
    /// at most the first three bytes of a character).
    char* room() { return m_raw.data() + m_pending; }
    std::size_t room_size() const { return m_raw.size() - m_pending; }
    void added(std::size_t bytes) { m_pending += bytes; }
    std::size_t pending() const { return m_pending; }

    /// Converts what the raw bytes hold into to, as much as room bytes take (at least 4, the
    /// longest character): the bytes written, and in *bad whether the input is no UTF-16 (a lone
    /// surrogate). What is left (no room, half a character) stays for the next call.
    std::size_t convert(char* to, std::size_t room, bool* bad)
    {
        char* in = m_raw.data();
        std::size_t in_left = m_pending;
        char* out = to;
        std::size_t out_left = room;
        *bad = iconv(m_convert, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1) && errno == EILSEQ;
        std::memmove(m_raw.data(), in, in_left);
        m_pending = in_left;
        return room - out_left;
    }

private:
    iconv_t m_convert;
    std::vector<char> m_raw;
    std::size_t m_pending = 0;
};

line_source::line_source(const std::string& path)
    : m_name(path == "-" ? "(entrada padrão)" : path), m_buffer_size(max_line + block_size + 1),
      m_buffer(std::make_unique_for_overwrite<char[]>(m_buffer_size))
{
    if (path == "-") {
        m_fd = STDIN_FILENO;
    } else {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) throw input_error(path + ": " + engine::system_error_text(errno));
        m_owns = true;
    }
    struct stat info
    {
    };
    if (::fstat(m_fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        if (m_owns) ::close(m_fd);
        throw input_error(m_name + ": " + engine::system_error_text(EISDIR));
    }
}

line_source::line_source(std::string_view bytes, std::string name, std::size_t block)
    : m_name(std::move(name)), m_memory(bytes), m_block(std::max<std::size_t>(block, 4)),
      // A line and a block after it, but no more than the bytes can fill, turned from UTF-16 into
      // UTF-8 (3 bytes for 2 at most), with the room of a character after them: a small input
      // takes little memory.
      m_buffer_size(std::min(max_line + m_block + 1, bytes.size() / 2 * 3 + 8)),
      m_buffer(std::make_unique_for_overwrite<char[]>(m_buffer_size))
{
}

line_source::~line_source()
{
    if (m_owns) ::close(m_fd);
}

// The input's own bytes: 0 at its end.
std::size_t line_source::read_raw(char* to, std::size_t room)
{
    if (m_fd < 0) {
        const std::size_t size = std::min({room, m_block, m_memory.size()});
        if (size > 0) std::memcpy(to, m_memory.data(), size);
        m_memory.remove_prefix(size);
        return size;
    }
    for (;;) {
        const ssize_t got = ::read(m_fd, to, room);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw input_error(m_name + ": " + engine::system_error_text(errno));
    }
}

// The first two bytes tell UTF-16 by its byte-order mark (FF FE little-endian, FE FF big-endian):
// then they are dropped and the input is read through the decoder from the third byte on. Only
// those two are read here, so nothing read has to be handed to the decoder.
void line_source::look_for_utf16()
{
    m_started = true;
    while (m_end < 2 && !m_eof) {
        const std::size_t got = read_raw(m_buffer.get() + m_end, 2 - m_end);
        if (got == 0) m_eof = true;
        m_end += got;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(m_buffer[i]); };
    if (m_end < 2 || !((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) return;
    // Raw bytes of a block's half at a time (each gives up to one and a half times as many bytes of
    // UTF-8), no more than the bytes in memory hold.
    const std::size_t raw_size =
        std::max<std::size_t>(m_fd < 0 ? std::min(m_block / 2, m_memory.size()) : m_block / 2, 4);
    m_decoder = std::make_unique<utf16_decoder>(byte(0) == 0xFF, raw_size);
    if (!m_decoder->ok()) throw input_error(m_name + ": " + engine::system_error_text(errno));
    m_end = 0;
}

// Bytes for the lines, UTF-8 when the input is UTF-16: 0 at the input's end. room is at least 4.
std::size_t line_source::read_some(char* to, std::size_t room)
{
    if (!m_decoder) return read_raw(to, room);
    for (;;) {
        bool bad = false;
        const std::size_t made = m_decoder->convert(to, room, &bad);
        // The lines before a bad character go first, so that the message names the line that
        // holds it: the next call stops at it again, having made nothing.
        if (made > 0) return made;
        if (bad)
            throw input_error(at_line(m_name, m_number + 1,
                                      "UTF-16 inválido (o arquivo começa com a marca de UTF-16, mas um caractere "
                                      "não é UTF-16)"));
        // Nothing made: the raw bytes are used up, or hold the start of a character alone.
        const std::size_t got = read_raw(m_decoder->room(), m_decoder->room_size());
        if (got == 0) {
            if (m_decoder->pending() > 0)
                throw input_error(at_line(m_name, m_number + 1, "o arquivo UTF-16 termina no meio de um caractere"));
            return 0;
        }
        m_decoder->added(got);
    }
}

void line_source::fill()
{
    if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end > max_line) too_long();
    if (!m_started) {
        look_for_utf16();
        if (m_end > 0 || m_eof) return;
    }
    // What is kept is at most a line: the room after it holds a block, or the rest of the bytes in
    // memory.
    const std::size_t got = read_some(m_buffer.get() + m_end, std::min(m_buffer_size - m_end, m_block));
    if (got == 0) m_eof = true;
    m_end += got;
}

void line_source::too_long() const
{
    throw input_error(at_line(m_name, m_number + 1,
                              "linha longa demais (mais de " + std::to_string(max_line >> 20) +
                                  " MiB): não parece um arquivo de texto"));
}

bool line_source::next(std::string_view& line)
{
    std::size_t searched = m_begin;
    for (;;) {
        const char* const from = m_buffer.get() + searched;
        const char* const last = m_buffer.get() + m_end;
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(last - from)));
        const auto* cr =
            static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>((lf ? lf : last) - from)));
        // A CR last in the buffer may be the first half of CR LF: read on before deciding.
        const bool undecided = cr && cr + 1 == last && !m_eof;
        if (const char* end = cr ? cr : lf; end && !undecided) {
            const std::size_t skip = *end == '\r' && end + 1 < last && end[1] == '\n' ? 2 : 1;
            line = std::string_view(m_buffer.get() + m_begin, static_cast<std::size_t>(end - m_buffer.get()) - m_begin);
            // The same limit wherever the line falls: a long line that happens to fit in the block
            // read at the start is refused as it would be anywhere else.
            if (line.size() > max_line) too_long();
            m_begin = static_cast<std::size_t>(end - m_buffer.get()) + skip;
            ++m_number;
            return true;
        }
        if (m_eof) {
            if (m_begin == m_end) return false;
            line = std::string_view(m_buffer.get() + m_begin, m_end - m_begin); // the last line has no line end
            if (line.size() > max_line) too_long();
            m_begin = m_end;
            ++m_number;
            return true;
        }
        const std::size_t searched_size = m_end - m_begin - (undecided ? 1 : 0);
        fill();
        searched = m_begin + searched_size; // m_begin is 0 once fill has moved the rest to the front
    }
}

} // namespace cli
