// line_source.cpp: the lines of a file or of standard input, read a block at a time.
#include "cli/line_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/cli_errors.h"
#include "engine/system_text.h"

namespace cli {

namespace {

constexpr std::size_t block_size = 1 << 20;

} // namespace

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

void line_source::fill()
{
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end > max_line) too_long();
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (got > 0) {
            m_end += static_cast<std::size_t>(got);
            return;
        }
        if (got == 0) {
            m_eof = true;
            return;
        }
        if (errno != EINTR) throw input_error(m_name + ": " + engine::system_error_text(errno));
    }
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
