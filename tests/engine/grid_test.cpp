// Tests of grids of places: the state of each cell, cell areas on the ellipsoid, the estimates of
// every cell and the zoning of a grid.
#include "engine/grid/grid.h"

#include <cmath>
#include <numeric>
#include <random>

#include <gtest/gtest.h>

#include "engine/grid/grid_estimates.h"
#include "engine/model/place_checks.h"
#include "engine/refined/residual_model.h"

namespace {

const std::filesystem::path shipped = SHIPPED_DATA_DIR;

const engine::state_map& shipped_map()
{
    static const engine::state_map map = engine::read_state_map(shipped / engine::state_outline_file_name);
    return map;
}

// A grid over the nine states with cells of step degrees.
engine::grid_geometry northeast(double step)
{
    const engine::geo_box box = engine::area_states_box(shipped_map());
    // Columns cover the east–west width and rows the north–south height, each truncated to whole
    // steps, so the grid can stop short of the east and south edges by less than one step.
    return {box.west, box.north, step, step, int((box.east - box.west) / step), int((box.north - box.south) / step)};
}

// Cells with their states from state_rows and an altitude that varies over the grid.
engine::grid_cells cells_of(const engine::grid_geometry& g)
{
    engine::grid_cells cells;
    cells.geometry = g;
    cells.alt.resize(g.cells());
    cells.state.resize(g.cells());
    cells.area.resize(g.cells());
    const engine::state_rows rows(shipped_map());
    for (int r = 0; r < g.rows; ++r) {
        // Each call fills the slice of cells.state that belongs to row r, which is columns entries
        // long and starts at r·columns.
        rows.row(g, r, 0, std::span(cells.state).subspan(std::size_t(r) * std::size_t(g.columns), std::size_t(g.columns)));
        for (int c = 0; c < g.columns; ++c) {
            const std::size_t i = std::size_t(r) * std::size_t(g.columns) + std::size_t(c);
            // Altitude is (40·c mod 1200) + (7·r mod 300). Example: c = 31 and r = 50 give 40 + 50
            // = 90 m; the values range from 0 to 1459.
            cells.alt[i] = float(40 * c % 1200 + 7 * r % 300);
            // state is 1-based into states() with 0 meaning outside, and area 0 marks a cell that
            // no model covers.
            cells.area[i] = cells.state[i] ? std::uint8_t(shipped_map().states()[cells.state[i] - 1u].area) : 0;
        }
    }
    return cells;
}

// The area on the ellipsoid by summing M·N·cos φ over thin bands: an independent way to the
// cell's area.
double integrated_km2(double lat_a, double lat_b, double width_lon)
{
    // WGS 84 semi-major axis in km and flattening; e2 is the squared eccentricity, f·(2 − f).
    const double a = 6378.137, f = 1 / 298.257223563, e2 = f * (2 - f), rad = std::acos(-1.0) / 180;
    const int steps = 20000;
    double sum = 0;
    for (int i = 0; i < steps; ++i) {
        const double phi = (lat_a + (lat_b - lat_a) * (i + 0.5) / steps) * rad;
        const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
        // M is the meridian radius of curvature and N the prime-vertical one; M·N·cos φ dφ dλ is
        // the area element, summed here by the midpoint rule over 20000 bands.
        const double m = a * (1 - e2) / std::pow(w, 1.5), n = a / std::sqrt(w);
        sum += m * n * std::cos(phi);
    }
    // abs makes the result the same whichever latitude is given first, as with the cell from −3 to
    // −3.01.
    return std::abs(sum * (lat_b - lat_a) * rad / steps * width_lon * rad);
}

TEST(GridStates, EveryCellHasTheStateOfPlaceOrLiesOutsideTheAreas)
{
    const engine::grid_geometry g = northeast(0.05);
    const engine::grid_cells cells = cells_of(g);
    const auto& states = shipped_map().states();
    double inside_km2 = 0;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
            const std::uint8_t s = cells.state[std::size_t(r) * std::size_t(g.columns) + std::size_t(c)];
            const double lon = g.lon(c), lat = g.lat(r);
            if (s != 0) {
                // Each cell spans half a step on either side of its centre latitude.
                inside_km2 += engine::cell_area_km2(lat - g.step_y / 2, lat + g.step_y / 2, g.step_x);
                // The state a cell holds must be the state that the place lookup gives for the
                // cell's centre.
                ASSERT_EQ(engine::state_of_place(shipped_map(), lon, lat), &states[s - 1u]) << lon << ", " << lat;
                ASSERT_GT(states[s - 1u].area, 0);
            } else {
                const engine::state_outline* holder = shipped_map().state_at({lon, lat});
                // Cells outside the areas may still lie in a state, but only in one whose area is
                // 0.
                ASSERT_TRUE(holder == nullptr || holder->area == 0) << lon << ", " << lat << " in " << holder->name;
            }
        }
    // The nine states cover 1,554,000 km² (IBGE).
    EXPECT_NEAR(inside_km2, 1.554e6, 0.01 * 1.554e6);
}

TEST(GridStates, AWindowOfAGridHasTheSameCells)
{
    const engine::grid_geometry g = northeast(0.1);
    // The window starts at column 30 and row 40 of g and is 25 columns by 10 rows, so its cell (c,
    // r) is the parent's (30 + c, 40 + r).
    const engine::grid_geometry part = g.window(30, 40, 25, 10);
    const engine::state_rows rows(shipped_map());
    std::vector<std::uint8_t> whole(std::size_t(g.columns)), window(25);
    for (int r = 0; r < 10; ++r) {
        rows.row(g, 40 + r, 0, whole);
        rows.row(part, r, 0, window);
        for (int c = 0; c < 25; ++c) {
            EXPECT_EQ(window[std::size_t(c)], whole[std::size_t(30 + c)]);
            EXPECT_EQ(part.lon(c), g.lon(30 + c));
        }
        EXPECT_EQ(part.lat(r), g.lat(40 + r));
    }
    EXPECT_EQ(part.cell_at(part.lon(3), part.lat(4)), (std::pair{3, 4}));
    // Column 29 of the parent lies just west of the window, so cell_at gives no cell.
    EXPECT_FALSE(part.cell_at(g.lon(29), part.lat(0)));
}

TEST(CellArea, AgreesWithTheEllipsoidIntegrated)
{
    struct cell
    {
        double lat_a, lat_b, width;
    };
    // From a tiny cell near the equator up to a band covering the whole region, plus one at 60°
    // north, the closed form must match the integral to a relative 1e-7.
    for (const cell c : {cell{-3, -3.01, 0.01}, cell{-10, -11, 1}, cell{-18.5, -0.5, 14.5}, cell{60, 61, 2}}) {
        const double km2 = engine::cell_area_km2(c.lat_a, c.lat_b, c.width);
        EXPECT_NEAR(km2, integrated_km2(c.lat_a, c.lat_b, c.width), 1e-7 * km2) << c.lat_a << " " << c.lat_b;
    }
    // The whole ellipsoid: 510,065,621.7 km² (WGS 84).
    EXPECT_NEAR(engine::cell_area_km2(-90, 90, 360), 510065621.7, 1);
}

class GridEstimates : public testing::Test
{
protected:
    // The models load once for the whole suite, and each GridEstimates test, including the warming
    // test in the later namespace, shares this static set.
    static void SetUpTestSuite() { models = engine::load_area_models(shipped); }
    static engine::area_model_set models;
};
engine::area_model_set GridEstimates::models;

TEST_F(GridEstimates, EveryCellIsTheEstimateOfItsPlaceAsAFloat)
{
    const engine::grid_cells cells = cells_of(northeast(0.2));
    const engine::grid_geometry& g = cells.geometry;
    std::vector<float> layer(g.cells());
    for (int period = 1; period <= engine::period_count; ++period)
        for (int kind = 1; kind <= engine::kind_count; ++kind) {
            engine::estimate_layer(cells, models, kind, period, layer);
            for (int r = 0; r < g.rows; ++r)
                for (int c = 0; c < g.columns; ++c) {
                    const std::size_t i = std::size_t(r) * std::size_t(g.columns) + std::size_t(c);
                    if (cells.area[i] == 0) {
                        // Cells outside the areas are NaN in every layer.
                        ASSERT_TRUE(std::isnan(layer[i]));
                        continue;
                    }
                    const auto place = engine::estimate_place(models[cells.area[i]], g.lon(c), g.lat(r), cells.alt[i]);
                    // Months are indexed 1 to 12, and slot 0 is skipped in every sum and extreme
                    // below.
                    const auto& months = place[std::size_t(kind)];
                    double expected = 0;
                    if (period <= engine::month_count) {
                        expected = months[std::size_t(period)];
                    } else if (period == engine::year_mean_period) {
                        // As monthly_climate::annual_mean sums it.
                        expected = std::accumulate(months.begin() + 1, months.end(), 0.0) / engine::month_count;
                    } else {
                        expected = period == engine::coldest_month_period
                                       ? *std::min_element(months.begin() + 1, months.end())
                                       : *std::max_element(months.begin() + 1, months.end());
                    }
                    // This is exact equality, so the layer must compute in double in the same
                    // order and convert to float only at the end.
                    ASSERT_EQ(layer[i], float(expected)) << "kind " << kind << " period " << period << " at " << i;
                }
        }
}

TEST_F(GridEstimates, ExtremeMonthAndItsError)
{
    const auto& model = models[2];
    const auto months = engine::estimate_kind(model, 3, -38.5, -7.2, 550);
    const int coldest = engine::extreme_month(model, 3, true, -38.5, -7.2, 550);
    const int warmest = engine::extreme_month(model, 3, false, -38.5, -7.2, 550);
    // extreme_month gives the month index, which must point at the minimum or the maximum of the
    // same estimate.
    EXPECT_EQ(months[std::size_t(coldest)], *std::min_element(months.begin() + 1, months.end()));
    EXPECT_EQ(months[std::size_t(warmest)], *std::max_element(months.begin() + 1, months.end()));

    const engine::accuracy_table accuracy = engine::read_accuracy(shipped / engine::accuracy_file_name);
    EXPECT_EQ(engine::surface_error(accuracy, 2, 3, 7), accuracy.at(2, 3, 7).rmse);
    // For the coldest-month period, the error is the RMSE of the month passed in, the one
    // extreme_month chose.
    EXPECT_EQ(engine::surface_error(accuracy, 2, 3, engine::coldest_month_period, coldest),
              accuracy.at(2, 3, coldest).rmse);
    double mean = 0;
    for (int m = 1; m <= 12; ++m) mean += accuracy.at(2, 3, m).rmse / 12;
    EXPECT_NEAR(engine::surface_error(accuracy, 2, 3, engine::year_mean_period), mean, 1e-12);
    // Kind 4 is outside the table, and at() reports it as out_of_range.
    EXPECT_THROW(engine::surface_error(accuracy, 2, 4, 1), std::out_of_range);
}

// The refined estimate of every cell, kind and period: the place's refined months (each corrected
// before the figures of the year are taken), the correction kept as a float; the period's error
// the place's own.
TEST_F(GridEstimates, TheRefinedEstimateOfEveryCellIsThatOfItsPlace)
{
    const engine::residual_models residuals = engine::read_residual_models(shipped / engine::residual_model_file_name);
    std::array<engine::refined_area, engine::area_count + 1> areas;
    engine::refined_area_set set{};
    for (int area = 1; area <= engine::area_count; ++area) {
        // set holds pointers into areas, so areas must outlive set and the refinement built from
        // it.
        areas[std::size_t(area)] = engine::refined_area(residuals, area);
        set[std::size_t(area)] = &areas[std::size_t(area)];
    }
    const engine::grid_cells cells = cells_of(northeast(0.25));
    const engine::grid_geometry& g = cells.geometry;
    const engine::grid_refinement refinement(cells, set);
    ASSERT_EQ(refinement.cells(), g.cells());
    std::vector<float> layer(g.cells());
    std::size_t moved = 0;
    for (const int period : {7, engine::year_mean_period, engine::coldest_month_period, engine::warmest_month_period})
        for (int kind = 1; kind <= engine::kind_count; ++kind) {
            engine::estimate_layer(cells, models, kind, period, layer, &refinement);
            for (std::size_t i = 0; i < layer.size(); ++i) {
                if (cells.area[i] == 0) {
                    ASSERT_TRUE(std::isnan(layer[i]));
                    // Cells outside the areas carry no correction.
                    EXPECT_EQ(refinement.correction(i, kind, 7), 0);
                    continue;
                }
                const double lon = g.lon(int(i % std::size_t(g.columns))), lat = g.lat(int(i / std::size_t(g.columns)));
                const auto& model = models[cells.area[i]];
                const engine::period_estimate expected =
                    engine::refined_period(model, areas[cells.area[i]], kind, period, lon, lat, cells.alt[i]);
                // The layer is a float, so it is compared to the double refined value within 1e-4.
                ASSERT_NEAR(layer[i], expected.value, 1e-4) << "kind " << kind << " period " << period << " at " << i;
                const engine::refined_place place =
                    engine::estimate_refined(model, areas[cells.area[i]], lon, lat, cells.alt[i]);
                if (period == 7) {
                    EXPECT_EQ(expected.error, place.error[std::size_t(kind)][7]);
                    const double surface = engine::estimate_place(model, lon, lat, cells.alt[i])[std::size_t(kind)][7];
                    // The correction kept per cell is the refined value less the surface estimate,
                    // stored as a float, hence 1e-5.
                    EXPECT_NEAR(refinement.correction(i, kind, 7), place.value[std::size_t(kind)][7] - surface, 1e-5);
                    // This counts cells where refining moved July by more than 0.1; at least 100
                    // must move, so the refinement is not a no-op.
                    moved += std::abs(layer[i] - surface) > 0.1;
                }
                if (period == engine::year_mean_period) {
                    double mean = 0;
                    for (int m = 1; m <= 12; ++m) mean += place.error[std::size_t(kind)][std::size_t(m)] / 12;
                    EXPECT_NEAR(expected.error, mean, 1e-12);
                }
            }
        }
    EXPECT_GT(moved, 100u);
    // A refinement of other cells is refused.
    const engine::grid_cells coarse = cells_of(northeast(0.5));
    std::vector<float> other(coarse.geometry.cells());
    // The coarser grid has a different number of cells, and a refinement built for other cells is
    // refused with invalid_argument.
    EXPECT_THROW(engine::estimate_layer(coarse, models, 1, 1, other, &refinement), std::invalid_argument);
}

TEST_F(GridEstimates, ZoningCountsTheCellsThatMeetEveryConditionByTheirArea)
{
    const engine::grid_cells cells = cells_of(northeast(0.1));
    const engine::grid_geometry& g = cells.geometry;
    // Each condition is kind, period, low and high: a yearly mean of kind 1 from 22 to 26, and a
    // coldest month of kind 3 from 17 to 40.
    const std::vector<engine::zoning_condition> conditions{{1, engine::year_mean_period, 22, 26},
                                                           {3, engine::coldest_month_period, 17, 40}};
    std::vector<float> mean(g.cells()), coldest(g.cells());
    engine::estimate_layer(cells, models, 1, engine::year_mean_period, mean);
    engine::estimate_layer(cells, models, 3, engine::coldest_month_period, coldest);
    const std::vector<std::span<const float>> layers{mean, coldest};
    const auto states = shipped_map().states().size();
    const engine::zoning_result result = engine::zone(cells, conditions, layers, states);

    // Counted here cell by cell, each cell's area from its corners' latitudes.
    std::vector<double> km2(states + 1, 0);
    std::size_t count = 0;
    for (int r = 0; r < g.rows; ++r) {
        // All cells in a row share the same corner latitudes, so one integral gives every cell's
        // area in that row.
        const double row_km2 = integrated_km2(g.north - r * g.step_y, g.north - (r + 1) * g.step_y, g.step_x);
        for (int c = 0; c < g.columns; ++c) {
            const std::size_t i = std::size_t(r) * std::size_t(g.columns) + std::size_t(c);
            const bool meets = cells.state[i] != 0 && mean[i] >= 22 && mean[i] <= 26 && coldest[i] >= 17;
            EXPECT_EQ(result.meets[i], meets ? 1 : 0);
            if (!meets) continue;
            ++count;
            // km2 is indexed by the 1-based state, and slot 0 stays empty.
            km2[cells.state[i]] += row_km2;
        }
    }
    ASSERT_GT(count, 1000u);
    EXPECT_EQ(result.cells, count);
    double total = 0;
    for (std::size_t s = 1; s <= states; ++s) {
        // The absolute 1e-9 keeps states with no area from failing a zero-width tolerance.
        EXPECT_NEAR(result.km2[s], km2[s], 1e-6 * km2[s] + 1e-9);
        total += km2[s];
    }
    EXPECT_NEAR(result.total_km2, total, 1e-6 * total);

    // A range no estimate reaches meets nowhere.
    const std::vector<engine::zoning_condition> none{{1, 5, 40, 50}};
    const std::vector<std::span<const float>> one{mean};
    // No kind-1 estimate for period 5 reaches 40 to 50, so no cell meets it.
    EXPECT_EQ(engine::zone(cells, none, one, states).cells, 0u);
    const std::vector<std::span<const float>> short_layers{std::span<const float>(mean).first(10)};
    // A layer shorter than the grid is refused rather than read past its end.
    EXPECT_THROW(engine::zone(cells, none, short_layers, states), std::invalid_argument);
}

} // namespace

namespace {

// Under a warming scenario every cell's layer is today's estimate + C, and the zone is the cells
// today's query finds with both limits lowered by C: the same cells, so the same km².
TEST_F(GridEstimates, AWarmerGridIsTodaysPlusCAndItsZoneTodaysWithLoweredLimits)
{
    const engine::grid_cells cells = cells_of(northeast(0.1));
    const engine::grid_geometry& g = cells.geometry;
    const auto states = shipped_map().states().size();
    std::vector<float> mean(g.cells()), coldest(g.cells()), warm_mean(g.cells()), warm_coldest(g.cells());
    engine::estimate_layer(cells, models, 1, engine::year_mean_period, mean);
    engine::estimate_layer(cells, models, 3, engine::coldest_month_period, coldest);
    const std::vector<std::span<const float>> today{mean, coldest};
    const std::vector<engine::zoning_condition> query{{1, engine::year_mean_period, 18, 23},
                                                      {3, engine::coldest_month_period, 12, 40}};
    // Zero, cooling and fractional values are included, as well as a large shift, so that the
    // equivalence does not depend on the sign or size of C.
    for (const double c : {0.0, 1.0, 3.0, -2.0, 2.5, 10.0}) {
        SCOPED_TRACE(c);
        const engine::warming_scenario scenario{c};
        engine::estimate_layer(cells, models, 1, engine::year_mean_period, warm_mean, nullptr, scenario);
        engine::estimate_layer(cells, models, 3, engine::coldest_month_period, warm_coldest, nullptr, scenario);
        for (std::size_t i = 0; i < g.cells(); ++i) {
            if (cells.area[i] == 0) {
                ASSERT_TRUE(std::isnan(warm_mean[i]));
                continue;
            }
            // The float of the warmed double: within the float's rounding of today's + C.
            ASSERT_NEAR(warm_mean[i], mean[i] + c, 4e-6) << i;
            ASSERT_NEAR(warm_coldest[i], coldest[i] + c, 4e-6) << i;
        }

        const engine::zoning_result warmer = engine::zone(cells, query, today, states, scenario);
        std::vector<engine::zoning_condition> lowered = query;
        for (auto& q : lowered) {
            q.low -= c;
            q.high -= c;
        }
        const engine::zoning_result lowered_today = engine::zone(cells, lowered, today, states);
        // Equal meets vectors mean the same cells, and the km² sums then add the same areas in the
        // same order, so they are compared exactly.
        EXPECT_EQ(warmer.meets, lowered_today.meets);
        EXPECT_EQ(warmer.km2, lowered_today.km2); // identical, not near
        EXPECT_EQ(warmer.total_km2, lowered_today.total_km2);

        // The shaded (warmed) layers tested against the query's own limits find the same cells.
        const std::vector<std::span<const float>> shaded{warm_mean, warm_coldest};
        // Testing the warmed layers against the unshifted limits must pick the same cells as
        // applying the scenario inside zone.
        EXPECT_EQ(engine::zone(cells, query, shaded, states).meets, warmer.meets);
    }
    // The zone moves: +3 °C leaves less of the 18–23 °C land than today in the Northeast's highlands.
    EXPECT_LT(engine::zone(cells, query, today, states, {3}).total_km2,
              engine::zone(cells, query, today, states).total_km2);
}

} // namespace
