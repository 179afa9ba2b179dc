// estimate_csv.h: monthly estimates as CSV or TSV, one row per place, for spreadsheets and scripts.
//
// Columns: nome, lon, lat, alt, area, uf, then tmed_01..tmed_12, tmax_01..tmax_12, tmin_01..tmin_12
// (only the chosen month's three with a month chosen), then aviso. Numbers have two decimals,
// rounded as the reports round them (the exact binary value, no sign on a value that rounds to
// zero); texts are quoted as RFC 4180 says when they hold the separator, a quote or a line end.
// Rows end with CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/app_state.h"
#include "engine/geography/state_map.h"
#include "engine/model/coefficients.h"
#include "engine/model/warming.h"

namespace engine {

/// How a table is written.
struct csv_style
{
    char separator = ',';
    bool decimal_comma = false;   ///< "27,82" instead of "27.82"
    bool byte_order_mark = false; ///< starts with the UTF-8 mark, so that spreadsheets take the text as UTF-8
};

/// Point-decimal CSV with commas, for scripts and spreadsheets in English.
inline constexpr csv_style comma_csv{',', false, false};
/// Decimal-comma CSV with semicolons, with the UTF-8 mark: what a Brazilian spreadsheet opens directly.
inline constexpr csv_style semicolon_csv{';', true, true};
/// Tab-separated values with a decimal point.
inline constexpr csv_style tab_separated{'\t', false, false};

/// One row: a place, the area whose coefficients were used, its state and the estimates.
struct csv_place
{
    std::string_view name;
    double lon = 0, lat = 0, alt = 0; ///< decimal degrees (negative west and south), metres
    int area = 0;                     ///< 1..3
    std::string_view uf;              ///< state abbreviation, or empty
    const place_estimates* values = nullptr;
    std::string_view warning; ///< empty, or why the estimate is doubtful
};

/// The byte order mark (when the style has one) and the header row for month 0..12 (0: all).
void append_csv_header(std::string& out, int month, const csv_style& style);

/// One place's row for month 0..12.
void append_csv_row(std::string& out, const csv_place& place, int month, const csv_style& style);

/// A number with two decimals, as the reports round it, with the style's decimal separator.
void append_csv_number(std::string& out, double value, const csv_style& style);

/// The values of a row for month 0..12 (0: all), kinds in the order of the header (tmed, tmax,
/// tmin), each after a separator; with_errors, each value's error after it (from errors). A
/// nullptr writes empty fields in its place.
void append_csv_values(std::string& out, const place_estimates* values, const place_estimates* errors,
                       bool with_errors, int month, const csv_style& style);

/// The names of the columns append_csv_values writes, each after a separator: "tmed_01" and, with
/// errors, "tmed_01_erro" after it.
void append_csv_value_names(std::string& out, int month, bool errors, const csv_style& style);

/// A text field, quoted (and its quotes doubled) when it holds the separator, a quote, CR or LF.
void append_csv_text(std::string& out, std::string_view text, const csv_style& style);

/// The estimates a station or point run reported, kept apart from the program state so that a
/// later run or another area chosen does not change them.
struct monthly_run_estimates
{
    struct place
    {
        std::string name;
        double lon = 0, lat = 0, alt = 0;
        place_estimates values{};
    };
    int area = 0;  ///< the area whose coefficients the run used
    int month = 0; ///< the month the run reported, 0 for all
    std::vector<place> places;
};

/// The locations 1..count of the state's list with their estimates, the coefficients' area (the
/// selected area when no load recorded one) and the selected month.
monthly_run_estimates snapshot_monthly_run(const app_state& state);

/// The whole table of a run: header and one row per place. uf and the warning about the states
/// come from map; without one (nullptr) uf stays empty and only the coordinate limits are checked.
std::string monthly_run_csv(const monthly_run_estimates& run, const state_map* map, const csv_style& style);

/// The series of one place as a table: ano, mes, tmed, tmax, tmin, a row per row of the anomaly
/// series (rows 1..count of the state's series table). Under a warming scenario each value is
/// warmed and a column "aquecimento" (its °C) comes after mes; today's table has none.
std::string series_csv(const app_state& state, const csv_style& style, warming_scenario warming = {});

} // namespace engine
