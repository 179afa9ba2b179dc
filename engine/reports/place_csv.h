// place_csv.h: the tables of the window of one place as CSV text: the twelve months of one or more
// places side by side, the series of one, and their agronomic indices.
//
// Every row starts by naming its place: name, state, longitude, latitude, altitude and where the
// altitude came from, so that two exports, or the places of one, can be told apart. Then one row
// per month and a last row "Ano" per place. Numbers as the style says (decimal point and commas,
// or decimal comma and semicolons with the UTF-8 mark); temperatures, millimetres, hours and
// degree-days with two decimals, rounded as the reports round them; coordinates and altitude as
// typed, in the fewest digits that give them back. Texts are quoted as RFC 4180 says; rows end in
// CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/model/agro_indices.h"
#include "engine/model/fit_quality.h"
#include "engine/model/place_climate.h"
#include "engine/reports/estimate_csv.h"

namespace engine {

/// Who a row is about.
struct csv_place_identity
{
    std::string_view name; ///< as the user named the place (may be empty)
    std::string_view uf;   ///< its state's abbreviation
    double lon = 0, lat = 0, alt = 0;
    bool altitude_suggested = false; ///< "sugerida" (from the altitudes known nearby), else "informada"
};

/// The origin column's two words.
inline constexpr std::string_view typed_altitude_origin = "informada";
inline constexpr std::string_view suggested_altitude_origin = "sugerida";

/// One place of the twelve-month table: its months and beside them the errors of each kind and
/// month given in place_errors (the refined estimate's standard errors), else, when errors is not
/// nullptr, the cross-validated RMSE of its area (1..3).
struct climate_csv_place
{
    csv_place_identity place;
    const monthly_climate* climate = nullptr;
    const accuracy_table* errors = nullptr;
    int area = 0;
    const place_estimates* place_errors = nullptr;
};

/// Columns: the place's six, "Mês", the maximum, mean and minimum temperature and the RMSE of
/// each (empty without errors, and in the row "Ano", which holds the annual means).
std::string place_climate_csv(const std::vector<climate_csv_place>& places, const csv_style& style);

/// One row per month of the series of one place: the place's six columns, year, month, the three
/// temperatures, and the mean of each over the 12 months ending with that one (empty for the
/// first 11 rows).
std::string place_series_csv(const csv_place_identity& place, const std::vector<series_month>& rows,
                             const csv_style& style);

/// One place of the indices table: its months (for the mean temperatures) and its indices,
/// computed with the settings given to place_indices_csv.
struct indices_csv_place
{
    csv_place_identity place;
    const monthly_climate* climate = nullptr;
    const agro_indices* indices = nullptr;
};

/// Columns: the place's six, "Mês", days, day length (h), mean temperature, Thornthwaite's ETP
/// (mm), degree-days above the settings' base, one column per threshold ("sim" in the months
/// that pass it; the row "Ano" counts them), and the annual amplitude, in the row "Ano" only,
/// whose other cells hold the year's total days and degree-days and ETP, its mean day length and
/// the annual mean temperature.
std::string place_indices_csv(const std::vector<indices_csv_place>& places, const agro_settings& settings,
                              const csv_style& style);

/// "T-Min abaixo de 15 °C" (the decimal separator of the style, no decimals when there are none).
std::string threshold_caption(const temperature_threshold& threshold, const csv_style& style);

} // namespace engine
