// place_csv.cpp: the estimates of one place as CSV text.
#include "engine/place_csv.h"

#include <array>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// The window fixes both the averaging span and the first row (index 11) that gets a running mean.
constexpr std::size_t running_window = 12;
constexpr std::array<int, kind_count> kind_order{1, 2, 3}; // mean, maximum, minimum

// to_chars ignores the locale, so the decimal mark is always a point. A small negative such as
// -0.004 rounds to "-0.00", which is written as "0.00".
std::string number(double value)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    std::string text(buf, r.ptr);
    if (text == "-0.00") text = "0.00";
    return text;
}

// Quotes only the cells that need it and doubles every inner quote, so the text a"b,c becomes
// "a""b,c" wrapped in quotes.
std::string cell(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

void end_row(std::string& out, const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + cell(cells[i]);
    out += "\r\n";
}

} // namespace

// The temporary table lives until the delegated call returns, which is as long as the pointer is
// used. When errors is nullptr, the error columns stay empty.
std::string climate_csv(const monthly_climate& climate, const accuracy_table* errors, int area)
{
    if (!errors) return climate_csv(climate, nullptr);
    const place_estimates table = area_errors(*errors, area);
    return climate_csv(climate, &table);
}

std::string climate_csv(const monthly_climate& climate, const place_estimates* errors)
{
    std::string out;
    end_row(out,
            {"Mês", "T-Med (°C)", "T-Max (°C)", "T-Min (°C)", "Erro T-Med (°C)", "Erro T-Max (°C)", "Erro T-Min (°C)"});
    for (int month = 1; month <= month_count; ++month) {
        std::vector<std::string> row{std::string(month_display_names[static_cast<std::size_t>(month)])};
        for (const int kind : kind_order)
            row.push_back(number(climate.value[static_cast<std::size_t>(kind)][static_cast<std::size_t>(month)]));
        for (const int kind : kind_order)
            row.push_back(errors ? number((*errors)[static_cast<std::size_t>(kind)][static_cast<std::size_t>(month)])
                                 : "");
        end_row(out, row);
    }
    // The kind_count empty cells pad the annual row to the seven columns of the header.
    std::vector<std::string> year{"Ano"};
    for (const int kind : kind_order) year.push_back(number(climate.annual_mean(kind)));
    year.insert(year.end(), kind_count, "");
    end_row(out, year);
    return out;
}

// means[kind][j] averages rows j..j+11, so row i, the last row of its window, uses j = i + 1 - 12.
// Row 11 uses j = 0, and rows 0..10 get empty cells. With fewer than 12 rows, running_mean returns
// nothing and no row reads from it.
std::string series_csv(const std::vector<series_month>& rows)
{
    std::array<std::vector<double>, kind_count + 1> means;
    for (const int kind : kind_order) {
        std::vector<double> values;
        values.reserve(rows.size());
        for (const series_month& r : rows) values.push_back(r.value[static_cast<std::size_t>(kind)]);
        means[static_cast<std::size_t>(kind)] = running_mean(values, running_window);
    }
    std::string out;
    end_row(out, {"Ano", "Mês", "T-Med (°C)", "T-Max (°C)", "T-Min (°C)", "T-Med 12 meses (°C)", "T-Max 12 meses (°C)",
                  "T-Min 12 meses (°C)"});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> row{std::to_string(rows[i].year), std::to_string(rows[i].month)};
        for (const int kind : kind_order) row.push_back(number(rows[i].value[static_cast<std::size_t>(kind)]));
        for (const int kind : kind_order)
            row.push_back(
                i + 1 >= running_window ? number(means[static_cast<std::size_t>(kind)][i + 1 - running_window]) : "");
        end_row(out, row);
    }
    return out;
}

} // namespace engine
