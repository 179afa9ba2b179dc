// list_reader.cpp: reads the program's data files item by item.
#include "engine/files/list_reader.h"

#include <cerrno>
#include <cmath>
#include <string>

#include "engine/text/errors.h"
#include "engine/text/system_text.h"
#include "engine/text/text.h"

namespace engine {

namespace {

constexpr int end_of_file = std::char_traits<char>::eof();

bool is_blank(int c)
{
    return c == ' ' || c == '\t';
}
bool is_line_end(int c)
{
    return c == '\r' || c == '\n';
}
bool starts_number(int c)
{
    return c == '-' || c == '.' || (c >= '0' && c <= '9');
}

// Bytes a UTF-8 lead byte announces; 1 for ASCII and for bytes that start no sequence.
std::size_t announced_size(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

} // namespace

list_reader::list_reader(const std::filesystem::path& path) : m_path(path)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::directory) fail("é uma pasta", data_problem::not_regular_file);
    // A pipe may block the open for ever and a device may never end: only regular files are read.
    if (std::filesystem::exists(status) && status.type() != std::filesystem::file_type::regular)
        fail("não é um arquivo comum", data_problem::not_regular_file);
    errno = 0;
    if (!m_file.open(path, std::ios::in | std::ios::binary))
        fail("não foi possível abrir" + (errno ? ": " + system_error_text(errno) : std::string()),
             std::filesystem::exists(status) ? data_problem::unreadable : data_problem::missing);
}

void list_reader::close()
{
    m_file.close();
}

int list_reader::peek()
{
    return m_file.sgetc();
}

int list_reader::get()
{
    return m_file.sbumpc();
}

void list_reader::fail(const std::string& what, data_problem problem) const
{
    throw data_error(problem, m_path, m_path.string() + ": " + what);
}

void list_reader::skip_blanks()
{
    while (is_blank(peek())) get();
}

bool list_reader::at_line_end()
{
    const int c = peek();
    return c == end_of_file || is_line_end(c);
}

void list_reader::consume_line_end()
{
    if (get() == '\r' && peek() == '\n') get();
}

void list_reader::consume_rest_if_blank()
{
    skip_blanks();
    if (is_line_end(peek())) {
        consume_line_end();
        m_line_consumed = true;
    } else {
        m_line_consumed = peek() == end_of_file;
    }
}

std::string list_reader::read_until_line_end()
{
    // A character takes at most four bytes. Past that many bytes only blanks may follow, which
    // the text drops at its end anyway: anything else makes it too long, whatever it holds.
    constexpr std::size_t max_bytes = 4 * max_item_chars;
    std::string bytes;
    for (int c = peek(); c != end_of_file && !is_line_end(c); c = peek()) {
        get();
        if (bytes.size() < max_bytes)
            bytes += static_cast<char>(c);
        else if (!is_blank(c))
            fail("um texto com mais de " + std::to_string(max_item_chars) +
                 " caracteres: " + quoted_for_message(to_utf8(bytes)));
    }
    const auto last = bytes.find_last_not_of(" \t");
    bytes.erase(last == std::string::npos ? 0 : last + 1);
    std::string text = to_utf8(bytes);
    if (utf8_length(text) > max_item_chars)
        fail("um texto com mais de " + std::to_string(max_item_chars) + " caracteres: " + quoted_for_message(text));
    return text;
}

list_value list_reader::next_item()
{
    for (;;) {
        skip_blanks();
        if (!is_line_end(peek())) break;
        consume_line_end(); // a blank line
    }
    if (peek() == end_of_file) fail("o arquivo termina antes do esperado");

    if (!starts_number(peek())) {
        std::string text = read_until_line_end();
        if (is_line_end(peek())) consume_line_end();
        m_line_consumed = true;
        return list_value::of_text(std::move(text));
    }

    std::string token;
    for (int c = peek(); c != end_of_file && !is_blank(c) && !is_line_end(c); c = peek()) {
        if (token.size() == max_item_chars)
            fail("um número com mais de " + std::to_string(max_item_chars) +
                 " caracteres: " + quoted_for_message(to_utf8(token)));
        token += static_cast<char>(get());
    }
    const auto value = parse_number(token);
    if (!value) fail("não é um número: " + quoted_for_message(to_utf8(token)));
    consume_rest_if_blank();
    return list_value::of_number(*value, std::move(token));
}

double list_reader::next_number()
{
    const list_value item = next_item();
    if (!item.is_number) fail("esperava um número, encontrado " + quoted_for_message(item.text));
    return item.number;
}

int list_reader::next_integer(int min, int max)
{
    const double value = next_number();
    if (const auto whole = whole_number_in(value, min, max)) return *whole;
    fail("esperava um número inteiro de " + std::to_string(min) + " a " + std::to_string(max) + ", encontrado " +
         format_shortest(value));
}

std::string list_reader::next_text()
{
    if (m_line_consumed) {
        // The record's previous item ended its line: the name is empty.
        m_line_consumed = false;
        return {};
    }
    skip_blanks();
    std::string text = read_until_line_end();
    if (is_line_end(peek())) consume_line_end();
    m_line_consumed = true;
    return text;
}

std::string list_reader::next_name()
{
    std::string name = next_text();
    if (const std::string problem = name_problem(name); !problem.empty()) fail(problem);
    return name;
}

std::string list_reader::raw(std::size_t n)
{
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i) {
        const int lead = get();
        if (lead == end_of_file) fail("o arquivo termina antes do esperado");
        bytes += static_cast<char>(lead);
        // A UTF-8 lead byte takes the continuation bytes that follow it, up to the count it announces;
        // any other byte counts as one (Latin-1) character.
        const std::size_t size = announced_size(static_cast<unsigned char>(lead));
        for (std::size_t k = 1; k < size; ++k) {
            const int c = peek();
            if (c == end_of_file || (c & 0xC0) != 0x80) break;
            bytes += static_cast<char>(get());
        }
    }
    m_line_consumed = false;
    return to_utf8(bytes);
}

} // namespace engine
