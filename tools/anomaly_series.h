// anomaly_series.h: the anomaly file of the program, made from a NOAA PSL climate-index file.
//
// PSL's layout: a line with the first and last year; one line per year with the year and twelve
// monthly values; a line with the missing-value marker; then free text. The anomaly file holds a
// count, then one row per month: the anomaly (°C), the year and the month.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace data_tools {

/// Rows the program's series can hold.
inline constexpr std::size_t max_series_rows = 2000;
inline constexpr int series_first_year = 1950;
inline constexpr int base_first_year = 1991;
inline constexpr int base_last_year = 2020;

/// A monthly index as PSL publishes it; a missing month holds no value.
struct monthly_index
{
    int first_year = 0;
    std::vector<std::array<std::optional<double>, 12>> years; ///< first_year, first_year + 1, ...
};

/// Reads a PSL index file (spaces of any width between numbers).
/// @throws tool_error when the file is missing or not in that layout.
monthly_index read_psl_index(const std::filesystem::path& path);

/// One row of the anomaly file.
struct anomaly_row
{
    double anomaly = 0; ///< °C
    int year = 0;
    int month = 0; ///< 1..12
};

/// The index from January 1950 to its last month with a value, each month less its 1991-2020 mean
/// for that calendar month, rounded to 0.001 °C.
/// @throws tool_error when 1950 or part of 1991-2020 is missing, a month is missing before the last
/// one with a value, or the series would pass the program's 2000 rows.
std::vector<anomaly_row> recentred_series(const monthly_index& index);

/// The text of the anomaly file, lines ending in CR LF.
std::string anomaly_file_text(const std::vector<anomaly_row>& rows);

} // namespace data_tools
