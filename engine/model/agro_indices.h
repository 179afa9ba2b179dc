// agro_indices.h: what an agronomist derives from a place's twelve monthly temperatures: the
// annual mean and amplitude, the day length of each month at the place's latitude, Thornthwaite's
// potential evapotranspiration, growing degree-days above a base temperature and the months that
// pass temperature thresholds.
//
// Every monthly array is indexed by month 1..12 (index 0 unused), as place_estimates and
// monthly_climate hold each kind, so one place's estimates go straight in:
//
//     const engine::place_estimates values = engine::estimate_place(model, lon, lat, alt);
//     engine::agro_settings settings;                       // base 10 °C, no thresholds
//     settings.thresholds.push_back({3, engine::threshold_side::below, 15}); // T-Min below 15 °C
//     const engine::agro_indices indices = engine::compute_agro_indices(values, lat, settings);
//     // indices.etp.monthly[1..12] (mm), indices.etp.annual, indices.degree_days[1..12] ...
//
// Plain arithmetic: nothing here reads a file or throws.
#pragma once

#include <array>
#include <vector>

#include "engine/core/app_state.h"
#include "engine/model/coefficients.h"

namespace engine {

/// One value per month, months 1..12; index 0 unused.
using month_values = std::array<double, month_count + 1>;

/// The days of each month of a common year (365 days), months 1..12; index 0 unused.
inline constexpr std::array<int, month_count + 1> days_in_month{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

/// Thornthwaite's hot branch begins at this monthly mean temperature (°C).
inline constexpr double thornthwaite_hot_month = 26.5;

/// The day length (h, sunrise to sunset of the sun's centre on a flat horizon, no refraction) of
/// day of year 1..365 at latitude (decimal degrees, negative south): FAO Irrigation and Drainage
/// Paper 56, equations 24 (declination), 25 (sunset hour angle) and 34 (N = 24 ωs / π). Polar day
/// and night give 24 and 0.
double day_length(double latitude, int day_of_year);

/// The mean day length (h) of each month: the mean of its days' lengths in a common year.
month_values monthly_day_lengths(double latitude);

/// Thornthwaite's potential evapotranspiration of the twelve months.
struct thornthwaite_etp
{
    double heat_index = 0; ///< I = Σ (T/5)^1.514 over the months, T below 0 taken as 0
    double exponent = 0;   ///< a = 6.75e-7 I³ − 7.71e-5 I² + 1.792e-2 I + 0.49239
    month_values monthly{}; ///< mm in each month, adjusted to its day length and days
    double annual = 0;      ///< mm, the sum of the months
};

/// The unadjusted potential evapotranspiration (mm in a 30-day month of 12-hour days) of a month
/// with mean temperature t (°C), given the year's heat index and exponent: 16 (10 t / I)^a below
/// thornthwaite_hot_month, −415.85 + 32.24 t − 0.43 t² from it on (the hot months' table of
/// Thornthwaite 1948 as Camargo and Willmott et al. fitted it), 0 at or below 0 °C.
double thornthwaite_unadjusted(double t, double heat_index, double exponent);

/// Thornthwaite (1948) from the monthly mean temperatures (°C) and each month's mean day length
/// (h): each month's unadjusted value times (N / 12) (days / 30), the hot months included. days
/// defaults to days_in_month; a worked example that leaves out the days passes 30 for every month.
thornthwaite_etp thornthwaite(const month_values& mean_temperature, const month_values& day_length_hours,
                              const std::array<int, month_count + 1>& days = days_in_month);

/// The degree-days of one day above base (°C) from its maximum and minimum temperature, by Villa
/// Nova et al. (1972): (tmax + tmin) / 2 − base when base ≤ tmin; (tmax − base)² / (2 (tmax − tmin))
/// when tmin < base < tmax; 0 when base ≥ tmax.
double daily_degree_days(double tmax, double tmin, double base);

/// Degree-days of each month: its days times the degree-days of a day with the month's mean
/// maximum and minimum.
month_values monthly_degree_days(const month_values& tmax, const month_values& tmin, double base);

/// Which way a threshold is passed: strictly below, or strictly above.
enum class threshold_side { below, above };

/// "kind below (or above) value": kind 1..3 (mean, maximum, minimum; any other is passed in no
/// month), value in °C.
struct temperature_threshold
{
    int kind = 3;
    threshold_side side = threshold_side::below;
    double value = 15;
};

/// The months (1..12; index 0 unused, always false) whose value passes the threshold.
std::array<bool, month_count + 1> months_passing(const month_values& values, threshold_side side, double limit);

/// What the indices are computed with.
struct agro_settings
{
    double degree_day_base = 10; ///< °C
    std::vector<temperature_threshold> thresholds;
};

/// The indices of one place.
struct agro_indices
{
    double annual_mean = 0; ///< mean of the twelve monthly means (°C)
    double amplitude = 0;   ///< warmest minus coldest monthly mean (°C)
    int warmest_month = 1;  ///< 1..12, the first one on a tie
    int coldest_month = 1;
    month_values day_length{};    ///< h
    thornthwaite_etp etp;         ///< from the monthly means and day lengths
    double degree_day_base = 10;  ///< °C
    month_values degree_days{};   ///< °C·day in each month
    double annual_degree_days = 0;
    std::vector<std::array<bool, month_count + 1>> passing; ///< one per threshold of the settings, in order
};

/// The indices of a place from its estimates (values[kind][month], kinds 1..3 mean, maximum,
/// minimum, as estimate_place and monthly_climate give them) and its latitude (decimal degrees,
/// negative south).
agro_indices compute_agro_indices(const place_estimates& values, double latitude, const agro_settings& settings = {});

} // namespace engine
