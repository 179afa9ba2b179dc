// coefficients.h: the coefficient files of an area and the temperature model.
//
// The model is a quadratic surface in longitude, latitude and altitude:
//   T = c1 + c2·lon + c3·lat + c4·alt + c5·lon² + c6·lat² + c7·alt² + c8·lon·lat + c9·lon·alt + c10·lat·alt
// with c1..c10 chosen by area, kind and month; c11 is stored but takes no part.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include "engine/core/app_state.h"
#include "engine/core/tables.h"

namespace engine {

/// Reads the three coefficient files of an area: app_dir / (area_code + ".med", ".max", ".min"),
/// each twelve month blocks of a three-character tag and eleven numbers. The state's table is
/// replaced only when all three files were read whole; on any failure every file is closed and
/// the previous table stays as it was.
/// @throws data_error naming the file that is missing, short or malformed.
void read_coefficients(app_state& state, std::string_view area_code);

/// The same, into a table of its own: the files of area_code in dir.
/// @throws data_error as read_coefficients.
coef_table load_coefficients(const std::filesystem::path& dir, std::string_view area_code);

/// Coefficients c1..c11 of one kind and month; element 0 is unused.
using coefficient_row = std::array<double, coefficient_count + 1>;

/// Temperatures (°C) of one place: values[kind][month], kinds 1..3, months 1..12; index 0 unused.
using place_estimates = std::array<std::array<double, month_count + 1>, kind_count + 1>;

/// A coefficient table arranged for estimating many places in a row: c[kind][k][month], the
/// twelve months of each coefficient side by side, so that the months are estimated together.
struct model_by_month
{
    std::array<std::array<std::array<double, month_count + 1>, coefficient_count + 1>, kind_count + 1> c{};
};

/// The coefficients of table, months side by side.
model_by_month arrange_by_month(const coef_table& table);

/// The model with the coefficients of one row: lon, lat in decimal degrees (negative west and
/// south), alt in metres; terms added one at a time, left to right. The same arithmetic as
/// evaluate_model, so both give the same bits.
double evaluate_row(const coefficient_row& c, double lon, double lat, double alt);

/// Every kind and month at one place, the same bits as estimate_locations gives them.
place_estimates estimate_place(const model_by_month& model, double lon, double lat, double alt);

/// The twelve months of one kind 1..3 at one place (element 0 unused), as estimate_place.
std::array<double, month_count + 1> estimate_kind(const model_by_month& model, int kind, double lon, double lat,
                                                  double alt);

/// Temperature (°C) of kind 1..3 and month 1..12 at a place: lon, lat in decimal degrees
/// (negative west and south), alt in metres. Terms are added one at a time, left to right.
double evaluate_model(const coef_table& table, int kind, int month, double lon, double lat, double alt);

/// The model plus an anomaly (°C), summed in three groups as the series does:
/// (linear + squares) + (cross products + anomaly).
double evaluate_series_model(const coef_table& table, int kind, int month, double lon, double lat, double alt,
                             double anomaly);

} // namespace engine
