// place_climate.h: the estimates of one place: which state and area hold it, its twelve months
// of the three kinds, its series over the years of the anomaly file, how far its surfaces
// extrapolate there, and its report.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/app_state.h"
#include "engine/geography/state_map.h"
#include "engine/model/coefficients.h"
#include "engine/model/fit_quality.h"
#include "engine/model/place_checks.h" // state_tolerance_km, which the window and the command line share

namespace engine {

/// Beyond this distance (km) from every station its area was fitted to, a place is far from what
/// the surfaces know.
inline constexpr double far_from_fit_stations_km = 100;

/// Altitudes (m) a place may be given: the ground of the Northeast lies between sea level and about
/// 2,000 m, so a value beyond these is a slip of the keyboard, which would only give absurd
/// temperatures.
inline constexpr double lowest_place_altitude = -100;
inline constexpr double highest_place_altitude = 3000;

/// The state of the areas that holds a place: the state named seat_uf when the place is that
/// state's municipal seat (the gazetteer knows the state better than the simplified outlines do),
/// else the state holding the place or the nearest one within state_tolerance_km. nullptr when
/// the place lies in none of the nine states (at sea, or in another state).
const state_outline* place_state(const state_map& map, geo_point place, std::string_view seat_uf = {});

/// Temperatures (°C) of the twelve months and three kinds at one place.
struct monthly_climate
{
    /// value[kind][month], kinds 1..3 (mean, maximum, minimum), months 1..12; index 0 unused.
    std::array<std::array<double, month_count + 1>, kind_count + 1> value{};

    /// Mean of the twelve months of a kind.
    double annual_mean(int kind) const;
};

/// The area's cross-validated RMSE of every kind and month (accuracy.txt), as the errors of a
/// place's surface estimates: the same for every place of the area.
place_estimates area_errors(const accuracy_table& accuracy, int area);

/// The model (evaluate_model, as the monthly report uses it) of every kind and month.
/// lon, lat: decimal degrees; alt: metres.
monthly_climate estimate_months(const coef_table& table, double lon, double lat, double alt);

/// Where a place stands among the stations its area's surfaces were fitted to.
struct place_checks
{
    const fit_station* lowest = nullptr;  ///< lowest fitting station of the area
    const fit_station* highest = nullptr; ///< highest one
    const fit_station* nearest = nullptr;
    double nearest_km = 0;
    bool above_all = false;      ///< higher than every fitting station of the area
    bool below_all = false;      ///< lower than every one
    bool far = false;            ///< farther than far_from_fit_stations_km from the nearest
    bool outside_limits = false; ///< outside the area's series limits (series_limits)

    bool any() const { return above_all || below_all || far || outside_limits; }
};

/// The checks of a place (decimal degrees, alt in metres) in area 1..3 against the area's fitting
/// stations among stations (which may hold every area's); with none of the area, only the limits.
place_checks check_place(int area, geo_point place, double alt, const std::vector<fit_station>& stations);

/// One month of a place's series.
struct series_month
{
    int year = 0;
    int month = 0;                              ///< 1..12
    std::array<double, kind_count + 1> value{}; ///< °C by kind 1..3
};

/// The anomaly file of app_dir, read as the series run reads it.
/// @throws data_error as read_sst_series.
sst_series read_anomalies(const std::filesystem::path& app_dir);

/// The series of a place over the rows of anomalies: the very numbers the series report prints
/// (estimate_series), held in memory.
std::vector<series_month> estimate_place_series(const coef_table& table, const sst_series& anomalies, double lon,
                                                double lat, double alt);

/// Running means over window consecutive values: element i is the mean of values[i .. i+window-1];
/// window - 1 fewer elements than values (none when there are fewer values than window).
std::vector<double> running_mean(const std::vector<double>& values, std::size_t window);

} // namespace engine
