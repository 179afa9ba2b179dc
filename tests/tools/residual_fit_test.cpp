// Tests of the residual model the data tools fit for the refined estimate: it finds what the
// surface misses where neighbours share it, leaves alone what they do not, takes a coast term
// only where the sea shows, and its file reads back through the program's reader; and of the
// coast it measures distances to.
#include "tools/residual_fit.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "engine/geography/state_map.h"
#include "engine/refined/residual_model.h"
#include "tool_test_support.h"
#include "tools/coast_lines.h"

namespace {

using namespace data_tools;

// 6 × 5 stations of area 1, 0.55° × 0.65° apart, on a plane climate (which a linear surface
// fits) plus what local effect each case adds.
template <class Effect> area_kind_input made_up_area(Effect effect)
{
    std::array<std::vector<observation>, months + 1> all;
    for (int month = 1; month <= months; ++month) {
        int n = 0;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 5; ++j, ++n) {
                observation o;
                o.code = "A" + std::to_string(100 + n);
                o.area = 1;
                o.place = {-40 + 0.55 * i, -8 + 0.65 * j, 100 + 40.0 * ((i * 7 + j * 3) % 11)};
                o.value = 27 - 0.006 * o.place.alt + 0.1 * o.place.lat + 0.05 * month + effect(o.place, n, month);
                all[static_cast<std::size_t>(month)].push_back(o);
            }
    }
    return gather_samples(1, 2, all, 0);
}

// A station's own effect that no neighbour shares: 0.3 °C of noise, the same every month.
double own_noise(int station)
{
    std::mt19937 random(static_cast<unsigned>(station) * 7919U + 1);
    return std::normal_distribution<double>(0, 0.3)(random);
}

double median_surface_rmse(const area_kind_fit& fit)
{
    return median_cv_rmse(fit);
}

TEST(ResidualFit, KrigesAWarmPatchTheSurfaceMisses)
{
    // A warm patch 1.5 °C strong and about 60 km wide that a linear surface cannot follow.
    const auto input = made_up_area([](const position& p, int n, int) {
        const double d2 = (p.lon + 38.9) * (p.lon + 38.9) + (p.lat + 6.7) * (p.lat + 6.7);
        return 1.5 * std::exp(-d2 / (2 * 0.55 * 0.55)) + own_noise(n) / 3;
    });
    const area_kind_fit surface = fit_area_kind(input, {{0xF, 0}});
    const residual_kind_fit refined = fit_residual_kind(input, surface, {});
    EXPECT_LT(refined.model.covariance.nugget, 0.5) << "neighbours share most of the residual";
    EXPECT_EQ(refined.model.coast_km, 0) << "no coast to measure from";
    EXPECT_EQ(refined.model.stations.size(), 30u);
    EXPECT_LT(median_refined_rmse(refined), 0.8 * median_surface_rmse(surface));
    EXPECT_GT(overall_coverage(refined), 0.55);
    EXPECT_LT(overall_coverage(refined), 0.8);
    for (int month = 1; month <= months; ++month) {
        const refined_cv& m = refined.month[static_cast<std::size_t>(month)];
        ASSERT_EQ(m.error.size(), 30u) << "every station left out once";
        EXPECT_EQ(m.station, surface.month[static_cast<std::size_t>(month)].cv_stations);
        for (const double se : m.standard_error) EXPECT_GT(se, 0);
    }
}

TEST(ResidualFit, LeavesAloneWhatNoNeighbourShares)
{
    const auto input = made_up_area([](const position&, int n, int) { return own_noise(n); });
    const area_kind_fit surface = fit_area_kind(input, {{0xF, 0}});
    const residual_kind_fit refined = fit_residual_kind(input, surface, {});
    EXPECT_LT(median_refined_rmse(refined), median_surface_rmse(surface) + 0.03)
        << "kriging noise must not make the estimate worse";
    EXPECT_GT(refined.model.covariance.nugget, 0.5);
}

TEST(ResidualFit, TakesACoastTermWhereTheSeaCoolsTheStations)
{
    // The sea along 37° W, east of every station, cools the maximum by 2 °C at the coast, by e
    // every 50 km inland.
    const std::vector<std::vector<engine::geo_point>> coast{{{-37.0, -9.0}, {-37.0, -4.0}}};
    const auto input = made_up_area([](const position& p, int n, int month) {
        const double km = (p.lon + 37) * -111.2 * std::cos(p.lat * 3.14159265358979 / 180);
        return -2.0 * (1 + 0.1 * std::sin(month)) * std::exp(-km / 50) + own_noise(n) / 3;
    });
    const area_kind_fit surface = fit_area_kind(input, {{0xF, 0}});
    const residual_kind_fit refined = fit_residual_kind(input, surface, coast);
    EXPECT_GT(refined.model.coast_km, 0);
    EXPECT_GT(refined.folds_with_coast, refined.folds / 2);
    EXPECT_LT(median_refined_rmse(refined), 0.6 * median_surface_rmse(surface));
    for (int month = 1; month <= months; ++month)
        EXPECT_LT(refined.model.drift_coast[static_cast<std::size_t>(month)], -1) << "cooler at the coast";
}

TEST(ResidualFit, HoldsTheSurfaceWithItsCoastTermWithinThePlausibleLapseRate)
{
    // The climate cools by 1.05 °C per 100 m and the sea along 37° W cools the maximum by 2 °C at
    // the coast, where the stations stand low: the surface alone takes the coast's cooling for a
    // gentler lapse rate, the surface refitted with the coast term would take the true one.
    const std::vector<std::vector<engine::geo_point>> coast{{{-37.0, -9.0}, {-37.0, -4.0}}};
    std::array<std::vector<observation>, months + 1> all;
    for (int month = 1; month <= months; ++month)
        for (int i = 0, n = 0; i < 6; ++i)
            for (int j = 0; j < 5; ++j, ++n) {
                observation o;
                o.code = "A" + std::to_string(100 + n);
                o.area = 1;
                const double alt = i == 5 ? 20 + 10.0 * j : 200 + 60.0 * ((i * 7 + j * 3) % 7);
                o.place = {-40 + 0.55 * i, -8 + 0.65 * j, alt};
                const double km = (o.place.lon + 37) * -111.2 * std::cos(o.place.lat * 3.14159265358979 / 180);
                o.value = 30 - 0.0105 * o.place.alt - 2.0 * std::exp(-km / 50) + own_noise(n) / 4;
                all[static_cast<std::size_t>(month)].push_back(o);
            }
    area_kind_input input = gather_samples(1, 2, all, 0);
    const area_kind_fit surface = fit_area_kind(input, {{0xF, 0}});
    for (const sample& s : input.month[1]) input.check_places.push_back(s.place);
    ASSERT_TRUE(plausible_lapse(surface.month[1].coefficients, input.check_places)) << "the fixture's premise";

    const auto with_drift = [&surface](const residual_kind_fit& fit, int month) {
        const auto m = static_cast<std::size_t>(month);
        raw_coefficients c = surface.month[m].coefficients;
        for (std::size_t k = 1; k <= model_terms; ++k) c[k] += fit.model.drift_surface[m][k];
        return c;
    };
    area_kind_input unchecked = input;
    unchecked.check_places.clear();
    const residual_kind_fit free = fit_residual_kind(unchecked, surface, coast);
    ASSERT_GT(free.model.coast_km, 0);
    EXPECT_LT(with_drift(free, 1)[4], steepest_lapse) << "unchecked, the drift steepens it too far";

    const residual_kind_fit held = fit_residual_kind(input, surface, coast);
    ASSERT_GT(held.model.coast_km, 0) << "the coast term stays, held";
    for (int month = 1; month <= months; ++month) {
        const raw_coefficients c = with_drift(held, month);
        EXPECT_TRUE(plausible_lapse(c, input.check_places)) << month;
        EXPECT_DOUBLE_EQ(c[4], steepest_lapse) << month;
    }
}

using ResidualModelText = tool_test::temp_dir_test;

TEST_F(ResidualModelText, ReadsBackThroughTheProgramsReader)
{
    const auto input =
        made_up_area([](const position& p, int n, int) { return 0.8 * std::sin(p.lon * 2) + own_noise(n) / 3; });
    all_residual_fits fits;
    for (int area = 1; area <= areas; ++area)
        for (int kind = 1; kind <= kinds; ++kind) {
            engine::residual_kind_model& m = fits[static_cast<std::size_t>(area)][static_cast<std::size_t>(kind)].model;
            m.area = area;
            m.kind = kind;
            m.covariance.nugget = 1;
            m.surface_error.fill(0.7);
        }
    fits[1][2] = fit_residual_kind(input, fit_area_kind(input, {{0xF, 0}}), {});
    fits[1][2].model.coast_km = 25; // to write the drift lines too
    fits[1][2].model.stations[3].residual[5] = std::nan("");
    const std::vector<std::vector<engine::geo_point>> coast{{{-37.5, -9.0}, {-37.5, -4.0}, {-37.25, -3.5}}};
    tool_test::write_file(dir / "r.txt", residual_model_file_text(fits, coast));

    const engine::residual_models read = engine::read_residual_models(dir / "r.txt");
    const engine::residual_kind_model& written = fits[1][2].model;
    const engine::residual_kind_model& m = read.at(1, 2);
    EXPECT_EQ(m.covariance.family, written.covariance.family);
    EXPECT_EQ(m.covariance.range_km, written.covariance.range_km) << "every number to the last bit";
    EXPECT_EQ(m.covariance.nugget, written.covariance.nugget);
    EXPECT_EQ(m.calibration, written.calibration);
    EXPECT_EQ(m.surface_error, written.surface_error);
    EXPECT_EQ(m.drift_surface, written.drift_surface);
    EXPECT_EQ(m.drift_error, written.drift_error);
    ASSERT_EQ(m.stations.size(), written.stations.size());
    for (std::size_t i = 0; i < m.stations.size(); ++i) {
        EXPECT_EQ(m.stations[i].code, written.stations[i].code);
        EXPECT_EQ(m.stations[i].alt, written.stations[i].alt);
        for (std::size_t month = 1; month <= months; ++month)
            if (i == 3 && month == 5)
                EXPECT_TRUE(std::isnan(m.stations[i].residual[month]));
            else
                EXPECT_EQ(m.stations[i].residual[month], written.stations[i].residual[month]);
    }
    EXPECT_EQ(read.at(3, 3).covariance.nugget, 1);
    ASSERT_EQ(read.coast.size(), 1u);
    EXPECT_EQ(read.coast[0][2].lon, -37.25);
}

TEST(CoastLines, AreTheEdgesOfTheAreasStatesWithTheSeaOnOneSide)
{
    // A state of area 1 with a neighbouring state (area 0) to its east and the sea elsewhere.
    const auto square = [](double west, double south) {
        return std::vector<std::vector<engine::geo_point>>{
            {{west, south}, {west + 1, south}, {west + 1, south + 1}, {west, south + 1}}};
    };
    const engine::state_map map(
        {{"AA", 21, 1, {-40.5, -5.5}, "A", square(-41, -6)}, {"BB", 15, 0, {-39.5, -5.5}, "B", square(-40, -6)}});
    const auto lines = sea_facing_lines(map);
    ASSERT_EQ(lines.size(), 1u);
    // From the neighbour's corner round to its other corner: the border with it is no coast.
    ASSERT_EQ(lines[0].size(), 4u);
    EXPECT_EQ(lines[0].front().lon, -40);
    EXPECT_EQ(lines[0].front().lat, -5);
    EXPECT_EQ(lines[0].back().lon, -40);
    EXPECT_EQ(lines[0].back().lat, -6);
    EXPECT_NEAR(lines_length_km(lines), 3 * 111.2 * 0.997, 1.5);
}

TEST(CoastLines, SimplifiedKeepTheirEndsAndDropWhatLiesWithinTheTolerance)
{
    const std::vector<std::vector<engine::geo_point>> lines{
        {{-40, -5}, {-39.5, -5.004}, {-39, -5}},                  // a 0.4 km wiggle
        {{-40, -6}, {-39, -6.2}, {-38, -6}},                      // a 22 km bend
        {{-37, -3}, {-36.995, -3}, {-36.995, -3.005}, {-37, -3}}, // an islet 0.6 km across
        {{-36, -3}, {-35.9, -3}, {-35.9, -3.1}, {-36, -3}},       // an island 11 km across
    };
    const auto simple = simplified_lines(lines, 1);
    ASSERT_EQ(simple.size(), 3u);
    EXPECT_EQ(simple[0].size(), 2u);
    EXPECT_EQ(simple[0][1].lon, -39) << "the ends stay";
    EXPECT_EQ(simple[1].size(), 3u);
    EXPECT_EQ(simple[2].size(), 4u) << "a closed line keeps its shape";
}

} // namespace
