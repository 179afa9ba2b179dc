// agro_indices.cpp: annual mean and amplitude, day length, Thornthwaite's potential
// evapotranspiration, degree-days and thresholds of one place's monthly temperatures.
#include "engine/model/agro_indices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// The year is a common one: days_in_month sums to 365.
constexpr double days_in_year = 365;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

} // namespace

double day_length(double latitude, int day_of_year)
{
    // The declination is in radians. day_of_year is 1-based, so day 1 is 1 January.
    const double declination = 0.409 * std::sin(2 * std::numbers::pi * day_of_year / days_in_year - 1.39);
    // Beyond the polar circles the sun may stay up, or down, all day: the cosine leaves [-1, 1].
    const double cos_sunset = std::clamp(-std::tan(radians(latitude)) * std::tan(declination), -1.0, 1.0);
    // acos gives the sunset hour angle in 0..π, and 24/π turns it into hours. A cosine of −1 gives
    // 24 h, 1 gives 0 h, and at the equator tan 0 = 0 gives π/2, which is 12 h.
    return 24 / std::numbers::pi * std::acos(cos_sunset);
}

month_values monthly_day_lengths(double latitude)
{
    month_values lengths{};
    // day carries the days of the earlier months, so each day is numbered through the year;
    // February's days are 32..59.
    int day = 0;
    for (int month = 1; month <= month_count; ++month) {
        const int days = days_in_month[static_cast<std::size_t>(month)];
        double sum = 0;
        for (int d = 1; d <= days; ++d) sum += day_length(latitude, day + d);
        lengths[static_cast<std::size_t>(month)] = sum / days;
        day += days;
    }
    return lengths;
}

double thornthwaite_unadjusted(double t, double heat_index, double exponent)
{
    // When no month is above 0 °C, heat_index is 0, and every month returns 0 instead of dividing
    // by zero.
    if (t <= 0 || heat_index <= 0) return 0;
    // The hot branch ignores the heat index and the exponent. At t = 26.5 it gives −415.85 +
    // 854.36 − 301.9675 = 136.5425 mm.
    if (t >= thornthwaite_hot_month) return -415.85 + 32.24 * t - 0.43 * t * t;
    return 16 * std::pow(10 * t / heat_index, exponent);
}

thornthwaite_etp thornthwaite(const month_values& mean_temperature, const month_values& day_length_hours,
                              const std::array<int, month_count + 1>& days)
{
    thornthwaite_etp etp;
    for (int month = 1; month <= month_count; ++month)
        etp.heat_index += std::pow(std::max(0.0, mean_temperature[static_cast<std::size_t>(month)]) / 5, 1.514);
    const double i = etp.heat_index;
    etp.exponent = 6.75e-7 * i * i * i - 7.71e-5 * i * i + 1.792e-2 * i + 0.49239;
    for (int month = 1; month <= month_count; ++month) {
        const auto m = static_cast<std::size_t>(month);
        // A month of 30 days with 12-hour days keeps its unadjusted value. For example, 31 days of
        // 13 h multiply it by (13/12)(31/30) ≈ 1.119.
        etp.monthly[m] = thornthwaite_unadjusted(mean_temperature[m], etp.heat_index, etp.exponent) *
                         (day_length_hours[m] / 12) * (days[m] / 30.0);
        etp.annual += etp.monthly[m];
    }
    return etp;
}

double daily_degree_days(double tmax, double tmin, double base)
{
    if (base <= tmin) return (tmax + tmin) / 2 - base;
    if (base >= tmax) return 0;
    // This branch is reached only when tmin < base < tmax, so tmax − tmin is positive. For
    // example, tmax 30, tmin 10 and base 20 give 100 / 40 = 2.5.
    return (tmax - base) * (tmax - base) / (2 * (tmax - tmin));
}

month_values monthly_degree_days(const month_values& tmax, const month_values& tmin, double base)
{
    month_values degree_days{};
    for (std::size_t month = 1; month <= month_count; ++month)
        degree_days[month] = days_in_month[month] * daily_degree_days(tmax[month], tmin[month], base);
    return degree_days;
}

std::array<bool, month_count + 1> months_passing(const month_values& values, threshold_side side, double limit)
{
    std::array<bool, month_count + 1> passing{};
    for (std::size_t month = 1; month <= month_count; ++month)
        passing[month] = side == threshold_side::below ? values[month] < limit : values[month] > limit;
    return passing;
}

agro_indices compute_agro_indices(const place_estimates& values, double latitude, const agro_settings& settings)
{
    constexpr std::size_t mean = 1, maximum = 2, minimum = 3;
    const month_values& t = values[mean];
    agro_indices indices;
    for (int month = 1; month <= month_count; ++month) {
        const auto m = static_cast<std::size_t>(month);
        indices.annual_mean += t[m];
        // Strict comparisons, starting from month 1, keep the first month on a tie.
        if (t[m] > t[static_cast<std::size_t>(indices.warmest_month)]) indices.warmest_month = month;
        if (t[m] < t[static_cast<std::size_t>(indices.coldest_month)]) indices.coldest_month = month;
    }
    indices.annual_mean /= month_count; // as monthly_climate::annual_mean, to the last bit
    indices.amplitude =
        t[static_cast<std::size_t>(indices.warmest_month)] - t[static_cast<std::size_t>(indices.coldest_month)];
    indices.day_length = monthly_day_lengths(latitude);
    // The default days (days_in_month) are used here, not 30 per month.
    indices.etp = thornthwaite(t, indices.day_length);
    indices.degree_day_base = settings.degree_day_base;
    indices.degree_days = monthly_degree_days(values[maximum], values[minimum], settings.degree_day_base);
    for (std::size_t month = 1; month <= month_count; ++month) indices.annual_degree_days += indices.degree_days[month];
    for (const temperature_threshold& threshold : settings.thresholds)
        indices.passing.push_back(threshold.kind >= 1 && threshold.kind <= kind_count
                                      ? months_passing(values[static_cast<std::size_t>(threshold.kind)],
                                                       threshold.side, threshold.value)
                                      : std::array<bool, month_count + 1>{});
    return indices;
}

} // namespace engine
