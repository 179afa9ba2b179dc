// place_csv.h: the estimates of one place as CSV text: its twelve months, or its series.
//
// Comma-separated, one header row, numbers with a decimal point and two decimals, UTF-8, lines
// ending in CR LF; a cell with a comma, a quote or a line end is quoted.
#pragma once

#include <string>
#include <vector>

#include "engine/fit_quality.h"
#include "engine/place_climate.h"

namespace engine {

/// The twelve months and a last row "Ano" of annual means: "Mês", the mean, maximum and minimum
/// temperature, and the cross-validated RMSE of each (empty when errors is nullptr, and in the
/// last row). area picks the errors (1..3).
std::string climate_csv(const monthly_climate& climate, const accuracy_table* errors, int area);

/// The same with the errors of each kind and month given (the refined estimate's standard errors,
/// or area_errors); empty when errors is nullptr.
std::string climate_csv(const monthly_climate& climate, const place_estimates* errors);

/// One row per month of the series: year, month, the three temperatures, and the mean of each over
/// the 12 months ending with that one (empty for the first 11 rows).
std::string series_csv(const std::vector<series_month>& rows);

} // namespace engine
