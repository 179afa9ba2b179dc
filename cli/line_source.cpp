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

namespace {

constexpr std::size_t block_size = 1 << 20;

} // namespace

// UTF-16 (little- or big-endian, as its byte-order mark said) to UTF-8, through iconv, a block of
// raw bytes at a time; a character split between two reads waits for the rest.
class line_source::utf16_decoder
{
public:
    explicit utf16_decoder(bool little_endian)
        : m_convert(iconv_open("UTF-8", little_endian ? "UTF-16LE" : "UTF-16BE"))
    {
    }
    ~utf16_decoder()
    {
        if (ok()) iconv_close(m_convert);
    }
    utf16_decoder(const utf16_decoder&) = delete;
    utf16_decoder& operator=(const utf16_decoder&) = delete;

    bool ok() const { return m_convert != reinterpret_cast<iconv_t>(-1); }

    /// Where raw bytes go: room for them at raw().data() + pending().
    std::vector<char>& raw() { return m_raw; }
    std::size_t& pending() { return m_pending; }

    /// Converts what the raw bytes hold into to (room bytes at most): the bytes written, and in
    /// *bad whether the input is no UTF-16 (a lone surrogate).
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
    std::vector<char> m_raw = std::vector<char>(block_size / 2);
    std::size_t m_pending = 0;
};

line_source::line_source(const std::string& path)
    : m_name(path == "-" ? "(entrada padrão)" : path), m_buffer(block_size + max_line + 1)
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

line_source::~line_source()
{
    if (m_owns) ::close(m_fd);
}

// The input's own bytes: 0 at its end.
std::size_t line_source::read_raw(char* to, std::size_t room)
{
    for (;;) {
        const ssize_t got = ::read(m_fd, to, room);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw input_error(m_name + ": " + engine::system_error_text(errno));
    }
}

// The first bytes tell UTF-16 by its byte-order mark (FF FE little-endian, FE FF big-endian);
// from then on the input is read through the decoder.
void line_source::look_for_utf16()
{
    m_started = true;
    while (m_end < 2 && !m_eof) {
        const std::size_t got = read_raw(m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (got == 0) m_eof = true;
        m_end += got;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(m_buffer[i]); };
    if (m_end < 2 || !((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) return;
    m_decoder = std::make_unique<utf16_decoder>(byte(0) == 0xFF);
    if (!m_decoder->ok()) throw input_error(m_name + ": " + engine::system_error_text(errno));
    std::memcpy(m_decoder->raw().data(), m_buffer.data() + 2, m_end - 2);
    m_decoder->pending() = m_end - 2;
    m_end = read_some(m_buffer.data(), m_buffer.size());
    m_eof = m_end == 0;
}

// Bytes for the lines, UTF-8 when the input is UTF-16: 0 at the input's end.
std::size_t line_source::read_some(char* to, std::size_t room)
{
    if (!m_decoder) return read_raw(to, room);
    for (;;) {
        bool bad = false;
        // Each UTF-16 unit gives at most 3 bytes of UTF-8 (a pair of them, 4): room for them all.
        const std::size_t made = m_decoder->convert(to, room, &bad);
        if (bad)
            throw input_error(at_line(m_name, m_number + 1,
                                      "UTF-16 inválido (o arquivo começa com a marca de UTF-16, mas um caractere "
                                      "não é UTF-16)"));
        if (made > 0) return made;
        std::vector<char>& raw = m_decoder->raw();
        std::size_t& pending = m_decoder->pending();
        const std::size_t got = read_raw(raw.data() + pending, std::min(raw.size() - pending, room / 3));
        if (got == 0) {
            if (pending > 0)
                throw input_error(at_line(m_name, m_number + 1, "o arquivo UTF-16 termina no meio de um caractere"));
            return 0;
        }
        pending += got;
    }
}

void line_source::fill()
{
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end > max_line) too_long();
    if (!m_started) {
        look_for_utf16();
        if (m_end > 0 || m_eof) return;
    }
    const std::size_t got = read_some(m_buffer.data() + m_end, m_buffer.size() - m_end);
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
        const char* const from = m_buffer.data() + searched;
        const char* const last = m_buffer.data() + m_end;
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(last - from)));
        const auto* cr =
            static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>((lf ? lf : last) - from)));
        // A CR last in the buffer may be the first half of CR LF: read on before deciding.
        const bool undecided = cr && cr + 1 == last && !m_eof;
        if (const char* end = cr ? cr : lf; end && !undecided) {
            const std::size_t skip = *end == '\r' && end + 1 < last && end[1] == '\n' ? 2 : 1;
            line =
                std::string_view(m_buffer.data() + m_begin, static_cast<std::size_t>(end - m_buffer.data()) - m_begin);
            // The same limit wherever the line falls: a long line that happens to fit in the block
            // read at the start is refused as it would be anywhere else.
            if (line.size() > max_line) too_long();
            m_begin = static_cast<std::size_t>(end - m_buffer.data()) + skip;
            ++m_number;
            return true;
        }
        if (m_eof) {
            if (m_begin == m_end) return false;
            line = std::string_view(m_buffer.data() + m_begin, m_end - m_begin); // the last line has no line end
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
