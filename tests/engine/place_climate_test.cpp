// Tests of the estimates of one place: its state, months, checks, series and report.
#include "engine/files/folders.h"
#include "engine/model/place_climate.h"
#include "engine/reports/place_report.h"

#include <gtest/gtest.h>

#include "engine/model/coefficients.h"
#include "engine/model/locations.h"
#include "engine/model/series.h"
#include "engine/reports/runs.h"
#include "engine/text/errors.h"
#include "test_support.h"

namespace {

using test_support::read_file;
using test_support::write_file;

const engine::state_map& shipped_map()
{
    // The outline file is read once, on the first call, and every PlaceState case after that
    // shares this one map.
    static const engine::state_map map =
        engine::read_state_map(std::filesystem::path(SHIPPED_DATA_DIR) / engine::state_outline_file_name);
    return map;
}

struct state_case
{
    const char* name;
    engine::geo_point place;
    // An empty seat_uf treats the point as a plain place; when it is given, the rows expect the
    // seat's own state to win only if it is one of the areas' states (BA wins, MG gives way to
    // PB).
    const char* seat_uf;
    const char* expected; ///< "" for no state
};

// A point at sea, one 40 km offshore and one in a state outside the areas all expect no state, so
// place_state returns null rather than the nearest outline.
const state_case state_cases[] = {
    {"InlandParaiba", {-36.5, -7.2}, "", "PB"},
    {"AtSea", {-33.5, -6.0}, "", ""},
    {"NeighbouringStateIsNoneOfTheAreas", {-44.0, -17.0}, "", ""},
    {"FortyKilometresOffshore", {-34.45, -7.2}, "", ""},
    // Juazeiro's seat lies on the São Francisco, which the simplified outlines put in Pernambuco
    // (area 2); as a seat it stays in Bahia (area 3).
    {"SeatOnABorderKeepsItsOwnState", {-40.50355, -9.41072}, "BA", "BA"},
    {"TheSameSpotAsAPlaceIsInTheOutlinesState", {-40.50355, -9.41072}, "", "PE"},
    {"SeatStateOutsideTheAreasIsIgnored", {-36.5, -7.2}, "MG", "PB"},
};

class PlaceState : public testing::TestWithParam<state_case>
{
};

TEST_P(PlaceState, IsTheStateOfTheAreasHoldingThePlace)
{
    const state_case& c = GetParam();
    const engine::state_outline* state = engine::place_state(shipped_map(), c.place, c.seat_uf);
    // place_state may return null, so a missing state and an empty expected abbreviation compare
    // as one check.
    EXPECT_EQ(state ? state->abbreviation : "", c.expected);
}

INSTANTIATE_TEST_SUITE_P(ShippedOutlines, PlaceState, testing::ValuesIn(state_cases),
                         [](const auto& row) { return std::string(row.param.name); });

using PlaceClimate = test_support::temp_dir_test;

TEST_F(PlaceClimate, MonthsAreTheModelOfEveryKindAndMonth)
{
    test_support::load_fixture_app(dir, state);
    // value is indexed from 1 for both kind and month, and each entry must equal evaluate_model
    // exactly, so estimate_months may add no rounding of its own.
    const engine::monthly_climate climate = engine::estimate_months(state.coefficients, -45.2, -7.2, 120);
    double sum = 0;
    for (int kind = 1; kind <= 3; ++kind)
        for (int month = 1; month <= 12; ++month) {
            const double t = engine::evaluate_model(state.coefficients, kind, month, -45.2, -7.2, 120);
            EXPECT_EQ(climate.value[kind][month], t) << kind << " " << month;
            // Only kind 2 is summed, to check that annual_mean(2) is the plain mean of its twelve
            // months.
            if (kind == 2) sum += t;
        }
    EXPECT_DOUBLE_EQ(climate.annual_mean(2), sum / 12);
}

// Stations of area 2 from 100 m to 900 m in a line of latitude -7; one of area 1 higher still.
std::vector<engine::fit_station> line_of_stations()
{
    // D stands on A's spot but in area 1, and its 1500 m must never become the highest. B's second
    // field is false, yet it is still the highest of area 2.
    return {{2, true, "A", {-36.0, -7.0}, 100, "Baixa"},
            {2, false, "B", {-37.0, -7.0}, 900, "Alta"},
            {2, true, "C", {-38.0, -7.0}, 500, "Meio"},
            {1, true, "D", {-36.0, -7.0}, 1500, "Outra área"}};
}

struct check_case
{
    const char* name;
    engine::geo_point place;
    double alt;
    bool above, below, far, outside;
};

// Traced against the line: 950 m is above B's 900 m and 50 m is below A's 100 m. One degree south
// of A is 111 km, more than 100. 90/111.19 degrees is 90 km, which counts as near. At -32.8 the
// place lies 3.2° east of A, about 350 km, so it is both far and outside the limits.
const check_case check_cases[] = {
    {"AmongTheStations", {-36.5, -7.0}, 400, false, false, false, false},
    {"AboveTheHighestOfTheArea", {-36.5, -7.0}, 950, true, false, false, false},
    {"BelowTheLowest", {-36.5, -7.0}, 50, false, true, false, false},
    // 1° of latitude south of the nearest station: 111 km.
    {"FartherThan100Km", {-36.0, -8.0}, 400, false, false, true, false},
    {"NinetyKilometresIsNear", {-36.0, -7.0 - 90 / 111.19}, 400, false, false, false, false},
    {"OutsideTheSeriesLimits", {-36.5, -7.0}, 1150, true, false, false, true},
    {"AtSeaEastOfTheLimits", {-32.8, -7.0}, 200, false, false, true, true},
};

class CheckPlace : public testing::TestWithParam<check_case>
{
};

TEST_P(CheckPlace, WarnsWhereTheSurfacesExtrapolate)
{
    const auto stations = line_of_stations();
    const check_case& c = GetParam();
    // Area 2 is passed, so D of area 1 must take no part in any of the flags.
    const engine::place_checks checks = engine::check_place(2, c.place, c.alt, stations);
    EXPECT_EQ(checks.above_all, c.above);
    EXPECT_EQ(checks.below_all, c.below);
    EXPECT_EQ(checks.far, c.far);
    EXPECT_EQ(checks.outside_limits, c.outside);
    // highest and lowest are dereferenced in every row, so check_place must set them whenever the
    // area has stations.
    EXPECT_EQ(checks.highest->code, "B") << "only the area's stations count";
    EXPECT_EQ(checks.lowest->code, "A");
}

INSTANTIATE_TEST_SUITE_P(LineOfStations, CheckPlace, testing::ValuesIn(check_cases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CheckPlaceWithoutStations, OnlyTheLimitsAreKnown)
{
    // With no stations there is nothing to be above or far from, so those flags stay false and
    // nearest stays empty, while 2000 m still falls outside area 3's limits.
    const engine::place_checks checks = engine::check_place(3, {-38.5, -12.9}, 2000, {});
    EXPECT_FALSE(checks.nearest);
    EXPECT_FALSE(checks.above_all || checks.far);
    EXPECT_TRUE(checks.outside_limits);
}

TEST_F(PlaceClimate, SeriesHoldsTheNumbersOfTheSeriesReport)
{
    test_support::load_fixture_app(dir, state);
    const engine::coef_table table = state.coefficients;
    const engine::sst_series anomalies = engine::read_anomalies(dir);
    // The fixture holds three anomaly months, and the rows and the run below must each have one
    // per month.
    ASSERT_EQ(anomalies.count, 3);
    const auto rows = engine::estimate_place_series(table, anomalies, -44.5, -4.5, 100);

    // The same place is given as text to the run, whose series in state must match the direct rows
    // value for value; the empty lambda is a no-op callback.
    engine::run_series_estimate(state, "-44.5", "-4.5", "100", "Local", [] {});
    ASSERT_EQ(rows.size(), 3u);
    // state.anomalies and state.series count from 1, while rows counts from 0, hence i - 1.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(rows[i - 1].year, int(state.anomalies.year[i]));
        EXPECT_EQ(rows[i - 1].month, state.anomalies.month[i]);
        for (int kind = 1; kind <= 3; ++kind) EXPECT_EQ(rows[i - 1].value[kind], state.series.at(i, kind));
    }
    EXPECT_THROW(engine::read_anomalies(dir / "nowhere"), engine::data_error);
}

TEST(RunningMean, MeansOfEveryFullWindow)
{
    // A window of width n over five values gives 5 - n + 1 means: width 2 gives four, from (1+2)/2
    // = 1.5 to 4.5. Input shorter than the window, or a width of 0, gives none.
    EXPECT_EQ(engine::running_mean({1, 2, 3, 4, 5}, 2), (std::vector<double>{1.5, 2.5, 3.5, 4.5}));
    EXPECT_EQ(engine::running_mean({1, 2, 3}, 3), (std::vector<double>{2}));
    EXPECT_TRUE(engine::running_mean({1, 2}, 3).empty());
    EXPECT_TRUE(engine::running_mean({1, 2}, 0).empty());
}

TEST_F(PlaceClimate, ReportIsThatOfAPointRunOfThePlaceAlone)
{
    test_support::load_fixture_app(dir, state);
    const engine::coef_table table = state.coefficients;
    // A point file holding one place: its count, then longitude, latitude, altitude and a
    // space-padded name, with CR LF line ends.
    write_file(dir / "one.dat", "1\r\n  -45.2 -7.2 120   São José do Peixe  \r\n");
    // Month 0 makes the point run report every month, which is what the place report must
    // reproduce.
    state.month = 0;
    engine::run_point_estimate(state, dir / "one.dat", [] {});
    const std::string point_run = read_file(engine::report_file_path(state));

    // Another month selected and another list loaded: the place's report is still all months.
    engine::select_month(state, 5);
    engine::read_station_list(state, "mapi_postos.pst");
    // The point run's report is removed so that the read below can only see what
    // write_place_report wrote.
    std::filesystem::remove(engine::report_file_path(state));
    // The name is padded differently from the point file's, so the two reports can match only if
    // both routes trim it.
    engine::write_place_report(state, 1, table, -45.2, -7.2, 120, " São José do Peixe ");
    const std::string place = read_file(engine::report_file_path(state));
    EXPECT_EQ(place, point_run) << test_support::first_difference(point_run, place);
    EXPECT_EQ(state.month, 5) << "the program's state is left alone";
    // The loaded station list is left in place, not replaced by a one-place list.
    EXPECT_NE(state.locations.count, 1);
}

// The name of the place's report is held to what a point file's name is: once 5,000 characters
// went in where every other route refuses more than 1,000, and a line break made a line of its own.
TEST_F(PlaceClimate, ReportRefusesANameNoPointFileCouldHold)
{
    test_support::load_fixture_app(dir, state);
    // One name is five times the 1,000-character bound, and the other carries a CR LF inside it.
    for (const std::string& name : {std::string(5000, 'n'), std::string("Patos\r\nLinha falsa")}) {
        EXPECT_THROW(engine::write_place_report(state, 1, state.coefficients, -45.2, -7.2, 120, name),
                     engine::data_error);
        // A refused name must leave no report file behind.
        EXPECT_FALSE(std::filesystem::exists(engine::report_file_path(state)));
    }
    // Exactly 1,000 characters is the bound itself and is accepted.
    engine::write_place_report(state, 1, state.coefficients, -45.2, -7.2, 120, std::string(1000, 'n'));
    EXPECT_TRUE(std::filesystem::exists(engine::report_file_path(state)));
}

} // namespace
