// report_writer.cpp: print zones and picture formats shared by both reports.
#include "engine/report_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/errors.h"
#include "engine/text.h"

namespace engine {

namespace {

bool is_digit_place(char c)
{
    return c == '#' || c == '0';
}
bool is_placeholder(char c)
{
    return is_digit_place(c) || c == '.';
}

std::string to_fixed(double magnitude, int decimals)
{
    std::string buf(static_cast<std::size_t>(decimals) + 400, '\0'); // room for 1e308 written out
    const auto result =
        std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, std::chars_format::fixed, decimals);
    buf.resize(static_cast<std::size_t>(result.ptr - buf.data()));
    return buf;
}

} // namespace

report_writer::report_writer(const std::filesystem::path& path) : m_path(path)
{
    m_out.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!m_out) throw data_error(path.string() + ": cannot create");
}

void report_writer::check() const
{
    if (!m_out) throw data_error(m_path.string() + ": cannot write");
}

void report_writer::write(std::string_view text)
{
    m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
    m_column += static_cast<int>(utf8_length(text));
}

void report_writer::print(std::initializer_list<print_item> items)
{
    for (const print_item& item : items) {
        write(item.text);
        switch (item.after) {
        case sep::zone:
            m_out << std::string(static_cast<std::size_t>(zone_width - m_column % zone_width), ' ');
            m_column += zone_width - m_column % zone_width;
            break;
        case sep::join:
            break;
        case sep::end:
            print_line_end();
            break;
        }
    }
    check();
}

void report_writer::print_line_end()
{
    m_out << "\r\n";
    m_column = 0;
    check();
}

void report_writer::close()
{
    m_out.close();
    check();
}

std::string format_picture(double value, std::string_view picture)
{
    const auto first = std::find_if(picture.begin(), picture.end(), is_placeholder);
    const std::string_view prefix(picture.begin(), first);
    std::string suffix;
    int required = 0, decimals = 0;
    bool has_point = false;
    for (auto it = first; it != picture.end(); ++it) {
        if (*it == '.' && !has_point) {
            has_point = true;
        } else if (is_digit_place(*it)) {
            if (has_point)
                ++decimals;
            else if (*it == '0')
                ++required;
        } else {
            suffix += *it;
        }
    }

    std::string out(prefix);
    if (!std::isfinite(value)) return out + format_shortest(value) + suffix;

    const std::string digits = to_fixed(std::fabs(value), decimals);
    const auto point = digits.find('.');
    std::string integer = digits.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    if (integer == "0") integer.clear();
    if (integer.size() < static_cast<std::size_t>(required))
        integer.insert(0, static_cast<std::size_t>(required) - integer.size(), '0');

    if (value < 0 && digits.find_first_not_of("0.") != std::string::npos) out += '-';
    out += integer;
    if (has_point) out += '.' + fraction;
    return out + suffix;
}

} // namespace engine
