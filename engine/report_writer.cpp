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
    // Room for 1e308 written out in full, plus the decimals.
    constexpr std::size_t common_size = 400;
    char small[common_size + 32];
    std::string large;
    char* first = small;
    std::size_t size = sizeof small;
    if (static_cast<std::size_t>(decimals) > 32) {
        large.resize(common_size + static_cast<std::size_t>(decimals));
        first = large.data();
        size = large.size();
    }
    const auto result = std::to_chars(first, first + size, magnitude, std::chars_format::fixed, decimals);
    return std::string(first, result.ptr);
}

} // namespace

report_writer::report_writer(const std::filesystem::path& path) : m_out(path)
{
    m_pending.reserve(flush_size + 1024);
}

void report_writer::flush()
{
    m_out.write(m_pending);
    m_pending.clear();
}

void report_writer::write(std::string_view text)
{
    m_pending += text;
    m_column += static_cast<int>(utf8_length(text));
}

void report_writer::print(std::initializer_list<print_item> items)
{
    for (const print_item& item : items) {
        write(item.text);
        switch (item.after) {
        case sep::zone: {
            const int fill = zone_width - m_column % zone_width;
            m_pending.append(static_cast<std::size_t>(fill), ' ');
            m_column += fill;
            break;
        }
        case sep::join:
            break;
        case sep::end:
            m_pending += "\r\n";
            m_column = 0;
            break;
        }
    }
    if (m_pending.size() >= flush_size) flush();
}

void report_writer::print_line_end()
{
    print({{"", sep::end}});
}

void report_writer::close()
{
    flush();
    m_out.commit();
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
