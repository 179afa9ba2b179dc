// anomaly_series.cpp: the anomaly file of the program, made from a NOAA PSL climate-index file.
#include "tools/anomaly_series.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/number_text.h"
#include "tools/tool_error.h"

namespace data_tools {

namespace {

// Splits a line at runs of whitespace; a blank or all-space line gives an empty list, which is how
// read_psl_index tells blank lines apart.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Only a whole number from 1000 to 9999 passes, so "1950.5" or "195" is refused with the place
// named in the message.
int year_number(const std::string& text, const std::string& where)
{
    const double v = required_number(text, where);
    if (v != std::floor(v) || v < 1000 || v > 9999) throw tool_error(where + ": \"" + text + "\" is not a year");
    return static_cast<int>(v);
}

} // namespace

monthly_index read_psl_index(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw tool_error(path.string() + ": cannot open");
    // All lines are split into words before parsing, so the steps below walk them by index; at + 1
    // is the one-based line number used in messages.
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(words(line));

    // Only blank lines before the header are skipped; a blank line among the year rows fails the
    // thirteen-word check.
    std::size_t at = 0;
    while (at < lines.size() && lines[at].empty()) ++at;
    const std::string where = path.string();
    if (at == lines.size() || lines[at].size() != 2)
        throw tool_error(where + ": the first line must hold the first and last year");
    monthly_index index;
    index.first_year = year_number(lines[at][0], where + " first line");
    const int last_year = year_number(lines[at][1], where + " first line");
    if (last_year < index.first_year) throw tool_error(where + ": last year before first year");
    ++at;

    std::vector<std::array<double, 12>> raw;
    // Exactly one row per year from the first to the last year of the header, in order and none
    // skipped: a header of "1948 2024" needs 77 rows, each with its year and twelve values.
    for (int year = index.first_year; year <= last_year; ++year, ++at) {
        const std::string line_where = where + " line " + std::to_string(at + 1);
        if (at == lines.size() || lines[at].size() != 13)
            throw tool_error(line_where + ": expected the year " + std::to_string(year) + " and twelve values");
        if (year_number(lines[at][0], line_where) != year)
            throw tool_error(line_where + ": expected the year " + std::to_string(year));
        std::array<double, 12> values{};
        for (std::size_t m = 0; m < 12; ++m) values[m] = required_number(lines[at][m + 1], line_where);
        raw.push_back(values);
    }
    // The line right after the last year row must hold exactly one word, the marker for months
    // without a value.
    if (at == lines.size() || lines[at].size() != 1)
        throw tool_error(where + " line " + std::to_string(at + 1) + ": expected the missing-value marker");
    const double missing = required_number(lines[at][0], where + " missing-value marker");

    for (const auto& values : raw) {
        std::array<std::optional<double>, 12> year{};
        for (std::size_t m = 0; m < 12; ++m)
            if (values[m] != missing) year[m] = values[m];
        index.years.push_back(year);
    }
    return index;
}

std::vector<anomaly_row> recentred_series(const monthly_index& index)
{
    // The last year follows from the count of stored years, so it matches the header read by
    // read_psl_index.
    const int last_year = index.first_year + static_cast<int>(index.years.size()) - 1;
    const auto value = [&](int year, int month) -> std::optional<double> {
        if (year < index.first_year || year > last_year) return std::nullopt;
        return index.years[static_cast<std::size_t>(year - index.first_year)][static_cast<std::size_t>(month - 1)];
    };

    // Each calendar month's base is its mean over every year from base_first_year to
    // base_last_year; any empty month in that span throws instead of averaging fewer years.
    std::array<double, 12> base{};
    for (int month = 1; month <= 12; ++month) {
        double sum = 0;
        for (int year = base_first_year; year <= base_last_year; ++year) {
            const auto v = value(year, month);
            if (!v)
                throw tool_error("the index lacks " + std::to_string(year) + "-" + std::to_string(month) +
                                 ", needed for its 1991-2020 mean");
            sum += *v;
        }
        base[static_cast<std::size_t>(month - 1)] = sum / (base_last_year - base_first_year + 1);
    }
    if (!value(series_first_year, 1)) throw tool_error("the index lacks January 1950, where the series starts");

    // The last month with a value ends the series; every month before it must have one.
    int end_year = 0, end_month = 0;
    // The scan keeps the latest month with a value, even past gaps; the next loop then rejects any
    // gap before it.
    for (int year = series_first_year; year <= last_year; ++year)
        for (int month = 1; month <= 12; ++month)
            if (value(year, month)) {
                end_year = year;
                end_month = month;
            }

    std::vector<anomaly_row> rows;
    for (int year = series_first_year; year <= end_year; ++year) {
        // Only the final year is cut short: if the last value is March, that year yields months 1
        // to 3.
        for (int month = 1; month <= (year == end_year ? end_month : 12); ++month) {
            const auto v = value(year, month);
            if (!v)
                throw tool_error("the index lacks " + std::to_string(year) + "-" + std::to_string(month) +
                                 " before its last month with a value");
            // Checked before each push, so the series never holds more than max_series_rows rows.
            if (rows.size() == max_series_rows)
                throw tool_error("the series from 1950 would pass the program's " + std::to_string(max_series_rows) +
                                 " rows");
            // Rounded to 0.001 °C, as the index itself holds 0.01 °C.
            const double anomaly = std::round((*v - base[static_cast<std::size_t>(month - 1)]) * 1000) / 1000;
            rows.push_back({anomaly, year, month});
        }
    }
    return rows;
}

std::string anomaly_file_text(const std::vector<anomaly_row>& rows)
{
    // The row count comes first, then one row per month of anomaly (three decimals), year and
    // month, separated by single spaces, each line ending in CR LF.
    std::string text = std::to_string(rows.size()) + "\r\n";
    for (const anomaly_row& row : rows)
        text += fixed_text(row.anomaly, 3) + ' ' + std::to_string(row.year) + ' ' + std::to_string(row.month) + "\r\n";
    return text;
}

} // namespace data_tools
