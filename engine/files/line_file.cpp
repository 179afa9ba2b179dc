// line_file.cpp: reading the program's line-based data files.
#include "engine/files/line_file.h"

#include <fstream>

#include "engine/text/errors.h"
#include "engine/text/text.h"

namespace engine {

// Reads the whole file into m_bytes at once, so every later line and field is a view into that
// buffer, valid while this object lives.
line_file::line_file(const std::filesystem::path& path) : m_path(path)
{
    std::error_code ec;
    // With an error code, status does not throw; any failure gives a type other than regular and
    // is reported below.
    const auto status = std::filesystem::status(path, ec);
    if (status.type() != std::filesystem::file_type::regular)
        throw data_error(std::filesystem::exists(status) ? data_problem::not_regular_file : data_problem::missing, path,
                         path.string() + ": não foi possível abrir");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw data_error(data_problem::unreadable, path, path.string() + ": não foi possível abrir");
    char block[64 * 1024];
    // The last partial block makes read fail but still sets gcount, so it is appended; the next
    // pass reads 0 bytes and stops. A 70000-byte file takes blocks of 65536, then 4464.
    while (in.read(block, sizeof block) || in.gcount() > 0)
        m_bytes.append(block, static_cast<std::size_t>(in.gcount()));
    // The loop ends on end of file either way; only bad marks a real read error.
    if (in.bad()) throw data_error(data_problem::unreadable, path, path.string() + ": não foi possível ler");
    // The conversion happens once, before any line is handed out, so no view points into bytes
    // that are replaced later.
    if (!is_valid_utf8(m_bytes)) m_bytes = windows1252_to_utf8(m_bytes); // as to_utf8, without a copy
}

std::string_view line_file::line()
{
    if (at_end()) {
        // Counts the missing line so the message names the line that was expected.
        ++m_line; // the line that is missing
        fail("falta: o arquivo termina antes do esperado");
    }
    // The end of the line, byte by byte: find_first_of would look each byte up in "\r\n" by a call.
    std::size_t stop = m_at;
    while (stop < m_bytes.size() && m_bytes[stop] != '\n' && m_bytes[stop] != '\r') ++stop;
    const std::string_view text(m_bytes.data() + m_at, stop - m_at);
    m_at = stop;
    // CR is taken, then LF, so "a\r\nb" and "a\rb" both end one line; "\n\r" ends two.
    if (m_at < m_bytes.size() && m_bytes[m_at] == '\r') ++m_at;
    if (m_at < m_bytes.size() && m_bytes[m_at] == '\n') ++m_at;
    ++m_line;
    return text;
}

std::string_view line_file::field(std::string_view& text)
{
    // Only spaces separate fields; a tab stays inside a field.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) fail("campos de menos");
    text.remove_prefix(first);
    // With no space left, find gives npos and min turns it into the whole rest.
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view f = text.substr(0, end);
    text.remove_prefix(end);
    return f;
}

double line_file::number(std::string_view& text)
{
    const std::string_view f = field(text);
    if (const auto value = parse_number(f)) return *value;
    fail("número inválido: " + quoted_for_message(f));
}

int line_file::integer(std::string_view& text, int min, int max)
{
    const std::string_view f = field(text);
    // Most fields are a sign and a few digits, read here at once; any other is left to
    // parse_whole_number, which reads "1e3" and "7.0" too.
    if (!f.empty() && f.size() <= 10) {
        const bool negative = f.front() == '-';
        std::size_t i = negative ? 1 : 0;
        long long value = 0;
        for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) value = value * 10 + (f[i] - '0');
        // A lone "-" has no digits and is refused here.
        if (i == f.size() && f.size() > (negative ? 1u : 0u)) {
            if (negative) value = -value;
            if (value >= min && value <= max) return static_cast<int>(value);
        }
    }
    if (const auto value = parse_whole_number(f, min, max)) return *value;
    fail("número inteiro inválido: " + quoted_for_message(f));
}

std::string line_file::rest(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // first exists, so find_last_not_of cannot be npos.
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

void line_file::fail(const std::string& why) const
{
    // m_line is the line last read, or the missing one after line() increments it at the end.
    throw data_error(data_problem::malformed, m_path,
                     m_path.string() + ": linha " + std::to_string(m_line) + ": " + why);
}

} // namespace engine
