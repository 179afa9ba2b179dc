// Tests of the refined estimate: simple kriging against the textbook on a fixture whose covariance
// is known, the nugget, the taper and the drift's fade, and, on the shipped files, a field without
// seams that is the surface far from every station.
#include "engine/refined/refined_estimate.h"

#include <array>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/area_limits.h"
#include "engine/model/altitude_suggestion.h"
#include "engine/model/coefficients.h"
#include "engine/model/fit_quality.h"
#include "engine/model/locations.h"
#include "engine/refined/residual_model.h"
#include "engine/text/errors.h"

namespace {

constexpr double missing = std::numeric_limits<double>::quiet_NaN();

engine::residual_station station(const char* code, double lon, double lat, double residual)
{
    engine::residual_station s;
    s.code = code;
    s.place = {lon, lat};
    s.residual.fill(residual);
    return s;
}

// Area 1's mean temperature with an exponential covariance (range 100 km, nugget 0.2, a taper far
// beyond the fixture), the standard error the kriging variance itself (calibration 2), the
// surface's own error 0.8 °C in every month.
engine::residual_models textbook_models(std::vector<engine::residual_station> stations)
{
    engine::residual_models models;
    engine::residual_kind_model& m = models.at(1, 1);
    m.area = 1;
    m.kind = 1;
    m.covariance = {engine::covariance_family::exponential, 100, 0.2, 5000};
    m.calibration = 2;
    m.surface_error.fill(0.8);
    m.drift_error = m.surface_error;
    m.stations = std::move(stations);
    return models;
}

TEST(RefinedEstimate, GivesTheTextbookSimpleKrigingPredictionAndVariance)
{
    // Two stations on the Equator 0.5° apart, the place between them; in July the second
    // station has no normal.
    auto a = station("A", -40.0, 0, 1.2), b = station("B", -39.5, 0, -0.4);
    b.residual[7] = missing;
    const engine::residual_models models = textbook_models({a, b});
    const engine::residual_covariance& cov = models.at(1, 1).covariance;
    const engine::geo_point place{-39.8, 0};
    const double rho = cov(engine::chord_km(a.place, b.place));
    const double ka = cov(engine::chord_km(place, a.place)), kb = cov(engine::chord_km(place, b.place));

    // R = [[1, ρ], [ρ, 1]], R⁻¹ = [[1, −ρ], [−ρ, 1]] / (1 − ρ²).
    const double prediction = (ka * (1.2 + 0.4 * rho) + kb * (-0.4 - 1.2 * rho)) / (1 - rho * rho);
    const double variance = 1 - (ka * ka - 2 * rho * ka * kb + kb * kb) / (1 - rho * rho);
    // With one station: k r and 1 − k².
    const double alone_prediction = ka * 1.2, alone_variance = 1 - ka * ka;

    const engine::refined_area refined(models, 1);
    engine::place_estimates values{}, errors{};
    values[1].fill(20);
    refined.refine(values, &errors, place.lon, place.lat, 100);
    for (std::size_t month = 1; month <= 12; ++month) {
        const bool july = month == 7;
        EXPECT_NEAR(values[1][month] - 20, july ? alone_prediction : prediction, 1e-4) << month;
        EXPECT_NEAR(errors[1][month], 0.8 * (july ? alone_variance : variance), 1e-4) << month;
        for (const int kind : {2, 3}) {
            EXPECT_EQ(values[static_cast<std::size_t>(kind)][month], 0) << "a kind without stations stays the surface";
            EXPECT_EQ(errors[static_cast<std::size_t>(kind)][month], 0);
        }
    }
    EXPECT_GT(prediction, 0.2) << "the fixture's numbers mean something";
    EXPECT_LT(variance, 0.9);
}

TEST(RefinedEstimate, KeepsTheNuggetAtAStationAndTheSurfaceFarFromEvery)
{
    const engine::residual_models models = textbook_models({station("A", -40.0, -5.0, 1.0)});
    const engine::refined_area refined(models, 1);
    engine::place_estimates values{}, errors{};

    // At the station: (1 − nugget) of its residual, the variance 1 − (1 − nugget)², never the
    // station's own value with no error.
    refined.refine(values, &errors, -40.0, -5.0, 0);
    EXPECT_NEAR(values[1][3], 0.8, 1e-9);
    EXPECT_NEAR(errors[1][3], 0.8 * (1 - 0.8 * 0.8), 1e-9);

    // Beyond the taper: nothing added, the surface's own error.
    engine::residual_models tapered = models;
    tapered.at(1, 1).covariance.taper_km = 300;
    const engine::refined_area short_reach(tapered, 1);
    values = {};
    short_reach.refine(values, &errors, -37.0, -5.0, 0); // 332 km east
    EXPECT_EQ(values[1][3], 0);
    EXPECT_EQ(errors[1][3], 0.8);
}

// A drift counts whole near the stations and fades to nothing from 300 km: a station whose
// residual the drift explains whole (0.5 °C everywhere) leaves nothing to krige.
TEST(RefinedEstimate, FadesTheDriftFarFromTheStations)
{
    engine::residual_models models = textbook_models({station("A", -40.0, 0, 0.5)});
    engine::residual_kind_model& m = models.at(1, 1);
    m.covariance.taper_km = 300;
    m.coast_km = 50;
    models.coast = {{{-40.0, 1.0}, {-39.0, 1.0}}}; // a coast 111 km north
    for (std::size_t month = 1; month <= 12; ++month) {
        m.drift_surface[month][1] = 0.5;
        m.drift_error[month] = 0.5;
    }
    const engine::refined_area refined(models, 1);
    const double degree_km = engine::chord_km({0, 0}, {1, 0});
    const struct
    {
        double km, correction;
    } cases[] = {{0, 0.5}, {100, 0.5}, {150, 0.5}, {225, 0.5 * engine::wendland(0.5)}, {300, 0}, {400, 0}};
    for (const auto& c : cases) {
        engine::place_estimates values{}, errors{};
        refined.refine(values, &errors, -40.0 - c.km / degree_km, 0, 0);
        EXPECT_NEAR(values[1][1], c.correction, 1e-3) << c.km << " km west";
        if (c.km >= 300) {
            EXPECT_NEAR(errors[1][1], 0.8, 1e-9) << "the surface's own error";
        }
        if (c.km > 300) {
            EXPECT_EQ(values[1][1], 0);
            EXPECT_EQ(errors[1][1], 0.8);
        }
        if (c.km == 0) {
            EXPECT_NEAR(errors[1][1], 0.5 * (1 - 0.8 * 0.8), 1e-9) << "the drift's error";
        }
    }
}

// A month that lacks a station takes its variance from the whole inverse less that station's part:
// the same as the inverse of the month's own stations.
TEST(RefinedEstimate, VarianceOfAMonthWithoutSomeStationsIsItsOwnStationsKriging)
{
    std::vector<engine::residual_station> stations{station("A", -40.0, 0, 1), station("B", -39.6, 0.2, 2),
                                                   station("C", -39.7, -0.3, 3), station("D", -40.3, 0.1, 4)};
    stations[1].residual[5] = missing;
    stations[3].residual[5] = missing;
    const engine::refined_area all_months(textbook_models(stations), 1);
    const engine::refined_area two_stations(textbook_models({stations[0], stations[2]}), 1);
    for (const engine::geo_point place : {engine::geo_point{-39.9, 0.05}, engine::geo_point{-40.2, -0.2}}) {
        engine::place_estimates values{}, errors{}, alone_values{}, alone_errors{};
        all_months.refine(values, &errors, place.lon, place.lat, 0);
        two_stations.refine(alone_values, &alone_errors, place.lon, place.lat, 0);
        EXPECT_NEAR(values[1][5], alone_values[1][5], 1e-9);
        EXPECT_NEAR(errors[1][5], alone_errors[1][5], 1e-9);
        EXPECT_GT(std::abs(values[1][4] - alone_values[1][4]), 0.01) << "the other months use all four";
    }
}

TEST(RefinedEstimate, RefusesStationsThatLeaveTheSystemSingular)
{
    // The same place twice, under another name, with no nugget to tell them apart.
    engine::residual_models models = textbook_models({station("A", -40, 0, 1), station("B", -40, 0, 2)});
    models.at(1, 1).covariance.nugget = 1e-300;
    EXPECT_THROW(engine::refined_area refined(models, 1), engine::data_error);
}

// The shipped files, over each area's coordinate limits.
class ShippedRefinedEstimate : public testing::TestWithParam<int>
{
protected:
    static std::filesystem::path data() { return SHIPPED_DATA_DIR; }
};

// Between neighbouring points of a 0.02° grid the refined estimate changes by at most 0.2 °C more
// than the surface does, in every kind and month: no seam anywhere.
TEST_P(ShippedRefinedEstimate, ChangesSmoothlyOnAFineGrid)
{
    const int area = GetParam();
    const auto& limits = engine::series_limits[static_cast<std::size_t>(area)];
    const auto models = engine::read_residual_models(data() / engine::residual_model_file_name);
    const engine::refined_area refined(models, area);
    const auto surface = engine::arrange_by_month(
        engine::load_coefficients(data(), engine::area_table[static_cast<std::size_t>(area)].code));
    constexpr double step = 0.02, alt = 300;
    const int columns =
        static_cast<int>(std::round((limits.longitude.highest() - limits.longitude.lowest()) / step)) + 1;
    const int rows = static_cast<int>(std::round((limits.latitude.highest() - limits.latitude.lowest()) / step)) + 1;
    struct point
    {
        engine::place_estimates surface, refined;
    };
    std::vector<point> above(static_cast<std::size_t>(columns)), here(static_cast<std::size_t>(columns));
    double worst = -1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const double lon = limits.longitude.lowest() + c * step, lat = limits.latitude.lowest() + r * step;
            point& p = here[static_cast<std::size_t>(c)];
            p.surface = engine::estimate_place(surface, lon, lat, alt);
            p.refined = p.surface;
            refined.refine(p.refined, nullptr, lon, lat, alt);
            for (const point* q : {c > 0 ? &here[static_cast<std::size_t>(c - 1)] : nullptr,
                                   r > 0 ? &above[static_cast<std::size_t>(c)] : nullptr}) {
                if (!q) continue;
                for (std::size_t k = 1; k <= 3; ++k)
                    for (std::size_t m = 1; m <= 12; ++m) {
                        const double excess =
                            std::abs(p.refined[k][m] - q->refined[k][m]) - std::abs(p.surface[k][m] - q->surface[k][m]);
                        worst = std::max(worst, excess);
                        EXPECT_LE(excess, 0.2) << "at " << lon << ", " << lat << ", kind " << k << ", month " << m;
                    }
            }
        }
        std::swap(above, here);
    }
    RecordProperty("largest_excess", std::to_string(worst));
    EXPECT_GT(worst, 0.0) << "the refined estimate does change the surface";
}

// Beyond 300 km of every station the area's surfaces were fitted to, the refined estimate is the
// surface (within 0.05 °C) and its error the surface's own, as accuracy.txt gives it.
TEST_P(ShippedRefinedEstimate, IsTheSurfaceBeyond300KmOfEveryStation)
{
    const int area = GetParam();
    const auto& limits = engine::series_limits[static_cast<std::size_t>(area)];
    const auto models = engine::read_residual_models(data() / engine::residual_model_file_name);
    const engine::refined_area refined(models, area);
    const auto accuracy = engine::read_accuracy(data() / engine::accuracy_file_name);
    std::vector<engine::geo_point> stations;
    for (const auto& s : engine::read_fit_stations(data() / engine::fit_stations_file_name))
        if (s.area == area) stations.push_back(s.place);
    ASSERT_FALSE(stations.empty());

    // The area's limits and 5° around them, every 0.1°.
    int far = 0;
    for (double lon = limits.longitude.lowest() - 5; lon <= limits.longitude.highest() + 5; lon += 0.1)
        for (double lat = limits.latitude.lowest() - 5; lat <= limits.latitude.highest() + 5; lat += 0.1) {
            double nearest = std::numeric_limits<double>::infinity();
            for (const auto& s : stations) nearest = std::min(nearest, engine::distance_km({lon, lat}, s));
            if (nearest <= 300) continue;
            ++far;
            engine::place_estimates values{}, errors{};
            refined.refine(values, &errors, lon, lat, 200);
            for (int kind = 1; kind <= 3; ++kind)
                for (int month = 1; month <= 12; ++month) {
                    const auto k = static_cast<std::size_t>(kind), m = static_cast<std::size_t>(month);
                    ASSERT_LE(std::abs(values[k][m]), 0.05) << lon << ", " << lat << " kind " << kind;
                    ASSERT_NEAR(errors[k][m], accuracy.at(area, kind, month).rmse, 1e-12) << lon << ", " << lat;
                }
        }
    EXPECT_GT(far, 100) << "places far from every station were tried";
}

// At every rain gauge of the area's station file, on the Borborema, the Baturité, the Chapada
// Diamantina and at Teresina, the refined estimate cools with height by 0.2 to 1.0 °C per 100 m in
// every kind and month between any two altitudes of a place: the bound the surfaces' lapse rate keeps.
TEST_P(ShippedRefinedEstimate, CoolsWithHeightWithinTheSurfacesBound)
{
    const int area = GetParam();
    const auto models = engine::read_residual_models(data() / engine::residual_model_file_name);
    const engine::refined_area refined(models, area);
    const auto surface = engine::arrange_by_month(
        engine::load_coefficients(data(), engine::area_table[static_cast<std::size_t>(area)].code));
    engine::app_state state;
    engine::init_app_state(state, data());
    engine::read_station_list(state, engine::area_table[static_cast<std::size_t>(area)].station_file);
    std::vector<engine::geo_point> places{{-36.0, -7.3}, {-38.95, -4.27}, {-42.8, -5.1}, {-41.0, -12.5}};
    for (int i = 1; i <= state.locations.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        places.push_back({state.locations.lon[at], state.locations.lat[at]});
    }
    constexpr std::array<std::pair<double, double>, 4> heights{{{0, 300}, {300, 1000}, {0, 1100}, {1000, 2000}}};
    double steepest = 0, gentlest = -1;
    for (const engine::geo_point& p : places)
        for (const auto& [low, high] : heights) {
            engine::place_estimates below = engine::estimate_place(surface, p.lon, p.lat, low);
            engine::place_estimates above = engine::estimate_place(surface, p.lon, p.lat, high);
            refined.refine(below, nullptr, p.lon, p.lat, low);
            refined.refine(above, nullptr, p.lon, p.lat, high);
            for (std::size_t k = 1; k <= 3; ++k)
                for (std::size_t m = 1; m <= 12; ++m) {
                    const double per_100m = (above[k][m] - below[k][m]) / (high - low) * 100;
                    steepest = std::min(steepest, per_100m);
                    gentlest = std::max(gentlest, per_100m);
                    ASSERT_GE(per_100m, -1.0 - 1e-9) << p.lon << ", " << p.lat << " from " << low << " to " << high
                                                     << " m, kind " << k << ", month " << m;
                    ASSERT_LE(per_100m, -0.2 + 1e-9) << p.lon << ", " << p.lat << " from " << low << " to " << high
                                                     << " m, kind " << k << ", month " << m;
                }
        }
    RecordProperty("steepest_per_100m", std::to_string(steepest));
    RecordProperty("gentlest_per_100m", std::to_string(gentlest));
    EXPECT_GT(places.size(), 100u);
}

INSTANTIATE_TEST_SUITE_P(Areas, ShippedRefinedEstimate, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& param) { return "Area" + std::to_string(param.param); });

} // namespace
