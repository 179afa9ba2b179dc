// report_writer.cpp: print zones and picture formats shared by both reports.
#include "engine/report_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/errors.h"
#include "engine/fixed_format.h"
#include "engine/report_text.h"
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

} // namespace

report_writer::report_writer(const std::filesystem::path& path) : m_path(path)
{
    // Truncates any existing file; the reserve leaves room for one statement beyond flush_size, so
    // the buffer seldom grows.
    m_out.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!m_out) throw data_error(path.string() + ": cannot create");
    m_pending.reserve(flush_size + 1024);
}

void report_writer::flush()
{
    m_out.write(m_pending.data(), static_cast<std::streamsize>(m_pending.size()));
    m_pending.clear();
    // The stream is checked after clearing, so a failed write still empties the buffer before it
    // throws.
    if (!m_out) throw data_error(m_path.string() + ": cannot write");
}

void report_writer::print(std::initializer_list<print_item> items)
{
    append_statement(m_pending, m_column, items);
    // Output goes to the stream only once the buffer reaches flush_size, so close() must be called
    // for the last part to be written.
    if (m_pending.size() >= flush_size) flush();
}

void report_writer::print_line_end()
{
    // An empty item ending the line writes the line break and resets the column.
    print({{"", sep::end}});
}

void report_writer::close()
{
    flush();
    m_out.close();
    // close() can fail on the final write-out, so it is checked too.
    if (!m_out) throw data_error(m_path.string() + ": cannot write");
}

std::string format_picture(double value, std::string_view picture)
{
    // The prefix is the text before the first '#', '0' or '.'; after it, every other character,
    // including a second point, goes to the suffix in order.
    const auto first = std::find_if(picture.begin(), picture.end(), is_placeholder);
    const std::string_view prefix(picture.begin(), first);
    std::string suffix;
    int required = 0, decimals = 0;
    bool has_point = false;
    for (auto it = first; it != picture.end(); ++it) {
        // Only a '0' before the point counts as a required integer digit; any digit place after
        // the point counts as a decimal.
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
    // Infinity and NaN skip the digit layout and keep the prefix and suffix.
    if (!std::isfinite(value)) return out + format_shortest(value) + suffix;

    // The magnitude's digits as printf writes them: the pictures in use need at most a few dozen
    // characters; a picture with hundreds of decimals gets a buffer of its own.
    char common[max_fixed_size(32)];
    std::vector<char> large;
    char* digits = common;
    if (decimals > 32) {
        large.resize(max_fixed_size(decimals));
        digits = large.data();
    }
    const char* const end = format_fixed(digits, std::fabs(value), decimals);
    // The point is found by counting back from the end, since format_fixed writes exactly decimals
    // digits after it.
    const char* const point = has_point && decimals > 0 ? end - decimals - 1 : end;
    std::string_view integer(digits, static_cast<std::size_t>(point - digits));
    // A lone "0" integer part is dropped and only required zeros restore it: 0.5 in "##.##" prints
    // ".50", and in "#0.00" it prints "0.50".
    if (integer == "0") integer = {};
    const std::string_view fraction = point == end ? std::string_view{} : std::string_view(point + 1, end - point - 1);
    // A value that rounds to all zeros prints no minus sign: −0.001 in "#0.00" gives "0.00".
    const bool zero = std::all_of(static_cast<const char*>(digits), end, [](char c) { return c == '0' || c == '.'; });

    const std::size_t padding =
        integer.size() < static_cast<std::size_t>(required) ? static_cast<std::size_t>(required) - integer.size() : 0;
    out.reserve(prefix.size() + 2 + padding + integer.size() + fraction.size() + suffix.size());
    // The sign goes after the prefix: −3.456 in "$##0.00 kg" gives "$-3.46 kg".
    if (value < 0 && !zero) out += '-';
    out.append(padding, '0');
    out += integer;
    if (has_point) {
        out += '.';
        out += fraction;
    }
    return out += suffix;
}

} // namespace engine
