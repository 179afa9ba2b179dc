// place_climate.cpp: the estimates of one place.
#include "engine/model/place_climate.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <numeric>

#include "engine/core/area_limits.h"
#include "engine/model/altitude_suggestion.h"
#include "engine/model/coefficients.h"
#include "engine/model/locations.h"
#include "engine/model/series.h"
#include "engine/text/value_checks.h"

namespace engine {

namespace {

// A state record of its own for the engine's runs, so the program's tables stay as they are.
std::unique_ptr<app_state> scratch_state(const std::filesystem::path& app_dir,
                                         const std::filesystem::path& report_dir = {})
{
    // A fresh record on the heap with only the two folders set; everything else is default.
    auto state = std::make_unique<app_state>();
    state->app_dir = app_dir;
    state->report_dir = report_dir;
    return state;
}

} // namespace

// A non-empty seat_uf picks the first state of areas 1..3 with that abbreviation, however far the
// place is. Otherwise the nearest area state within state_tolerance_km is used, which may be
// nullptr. Unlike state_of_place, there is no fallback to a neighbouring state.
const state_outline* place_state(const state_map& map, geo_point place, std::string_view seat_uf)
{
    if (!seat_uf.empty()) {
        const auto& states = map.states();
        const auto own = std::find_if(states.begin(), states.end(),
                                      [&](const state_outline& s) { return s.area > 0 && s.abbreviation == seat_uf; });
        if (own != states.end()) return &*own;
    }
    return map.area_state_near(place, state_tolerance_km);
}

double monthly_climate::annual_mean(int kind) const
{
    const auto& months = value.at(static_cast<std::size_t>(kind));
    // begin() + 1 skips the unused month 0; the sum of months 1..12 is divided by month_count.
    return std::accumulate(months.begin() + 1, months.end(), 0.0) / month_count;
}

// Slot 0 of each kind and the whole of kind 0 stay zero.
place_estimates area_errors(const accuracy_table& accuracy, int area)
{
    place_estimates errors{};
    for (int kind = 1; kind <= kind_count; ++kind)
        for (int month = 1; month <= month_count; ++month)
            errors[static_cast<std::size_t>(kind)][static_cast<std::size_t>(month)] =
                accuracy.at(area, kind, month).rmse;
    return errors;
}

monthly_climate estimate_months(const coef_table& table, double lon, double lat, double alt)
{
    monthly_climate climate;
    for (int kind = 1; kind <= kind_count; ++kind)
        for (int month = 1; month <= month_count; ++month)
            climate.value[static_cast<std::size_t>(kind)][static_cast<std::size_t>(month)] =
                evaluate_model(table, kind, month, lon, lat, alt);
    return climate;
}

// Only stations of the given area count. Ties in altitude or distance keep the first station met.
// With area stations at 100 m and 900 m and alt 950, above_all is true.
place_checks check_place(int area, geo_point place, double alt, const std::vector<fit_station>& stations)
{
    place_checks checks;
    double nearest_km = std::numeric_limits<double>::infinity();
    for (const fit_station& s : stations) {
        if (s.area != area) continue;
        if (!checks.lowest || s.alt < checks.lowest->alt) checks.lowest = &s;
        if (!checks.highest || s.alt > checks.highest->alt) checks.highest = &s;
        const double km = distance_km(place, s.place);
        if (km < nearest_km) {
            nearest_km = km;
            checks.nearest = &s;
        }
    }
    // nearest is set in the same pass as lowest and highest, so when it is non-null they are too.
    // With no station of the area, the three flags keep their defaults.
    if (checks.nearest) {
        checks.nearest_km = nearest_km;
        checks.above_all = alt > checks.highest->alt;
        checks.below_all = alt < checks.lowest->alt;
        checks.far = nearest_km > far_from_fit_stations_km;
    }
    // Computed even when the area has no fit stations; .at throws for an area past the table.
    checks.outside_limits = !series_limits.at(static_cast<std::size_t>(area)).contains(place.lon, place.lat, alt);
    return checks;
}

// The series is read through a scratch record and moved out of it, so no caller state is touched.
sst_series read_anomalies(const std::filesystem::path& app_dir)
{
    const auto state = scratch_state(app_dir);
    read_sst_series(*state);
    return std::move(state->anomalies);
}

// The scratch record gets copies of table and anomalies. estimate_series fills its series, and the
// 1-based entries i go to rows[i - 1]. A negative count gives no rows.
std::vector<series_month> estimate_place_series(const coef_table& table, const sst_series& anomalies, double lon,
                                                double lat, double alt)
{
    const auto state = scratch_state({});
    state->coefficients = table;
    state->anomalies = anomalies;
    estimate_series(*state, lon, lat, alt);
    std::vector<series_month> rows(static_cast<std::size_t>(std::max(0, anomalies.count)));
    for (int i = 1; i <= anomalies.count; ++i) {
        series_month& row = rows[static_cast<std::size_t>(i - 1)];
        row.year = static_cast<int>(anomalies.year[static_cast<std::size_t>(i)]);
        row.month = anomalies.month[static_cast<std::size_t>(i)];
        for (int kind = 1; kind <= kind_count; ++kind)
            row.value[static_cast<std::size_t>(kind)] = state->series.at(i, kind);
    }
    return rows;
}

// For values {1, 2, 3, 4} and window 2 the result is {1.5, 2.5, 3.5}, size − window + 1 means. A
// window of 0 or one longer than values gives an empty result.
std::vector<double> running_mean(const std::vector<double>& values, std::size_t window)
{
    std::vector<double> means;
    if (window == 0 || values.size() < window) return means;
    means.reserve(values.size() - window + 1);
    // Each mean is summed afresh, so no rounding drifts along a long series.
    for (std::size_t i = 0; i + window <= values.size(); ++i)
        means.push_back(std::accumulate(values.begin() + static_cast<std::ptrdiff_t>(i),
                                        values.begin() + static_cast<std::ptrdiff_t>(i + window), 0.0) /
                        static_cast<double>(window));
    return means;
}

} // namespace engine
