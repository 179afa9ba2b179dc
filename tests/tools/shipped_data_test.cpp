// Tests of the data files shipped in data/: the program's own readers load every one of them and a
// run on them gives plausible temperatures.
#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/app_state.h"
#include "engine/core/tables.h"
#include "engine/model/coefficients.h"
#include "engine/model/locations.h"
#include "engine/model/series.h"
#include "tool_test_support.h"

namespace {

// Each test runs once per area number; SetUp builds a state on the shipped data folder and selects
// that area, so state.area_code names the area's files and area_table gives its station list.
class ShippedArea : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // The state is set up for the shipped folder before the area is chosen, and the tests read
        // every file through that folder.
        engine::init_app_state(state, tool_test::shipped_dir());
        engine::select_area(state, GetParam());
    }

    engine::app_state state;
};

TEST_P(ShippedArea, CoefficientFilesHaveTwelveTaggedLinesOfElevenNumbers)
{
    // Expected three-letter tag of each line in file order, January to December: line n of a
    // coefficient file must begin with tags[n].
    static const char* const tags[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                       "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    for (const char* suffix : {".med", ".max", ".min"}) {
        const std::string name = state.area_code + suffix;
        std::istringstream lines(tool_test::read_file(tool_test::shipped_dir() / name));
        int count = 0;
        // count is both the line number and the index into tags; the ASSERT_LT before the lookup
        // stops a thirteenth line from reading past the table.
        for (std::string line; std::getline(lines, line); ++count) {
            ASSERT_LT(count, 12) << name;
            ASSERT_EQ(line.substr(0, 3), tags[count]) << name;
            ASSERT_FALSE(line.empty());
            EXPECT_EQ(line.back(), '\r') << name << ": lines end in CR LF";
            // The tag is cut off and the rest split on whitespace; the trailing CR is whitespace
            // too, so a line of eleven values plus CR counts 11.
            std::istringstream items(line.substr(3));
            int numbers = 0;
            for (std::string item; items >> item;) ++numbers;
            EXPECT_EQ(numbers, 11) << name << " " << tags[count];
        }
        EXPECT_EQ(count, 12) << name;
    }
}

TEST_P(ShippedArea, StationRunGivesPlausibleTemperaturesEverywhere)
{
    ASSERT_NO_THROW(engine::read_coefficients(state, state.area_code));
    // The station list is taken from the area_table entry of the same number the fixture selected.
    const auto station_file = engine::area_table[static_cast<std::size_t>(GetParam())].station_file;
    ASSERT_NO_THROW(engine::read_station_list(state, station_file));
    ASSERT_GT(state.locations.count, 100);
    ASSERT_LE(state.locations.count, engine::max_locations);
    engine::estimate_locations(state);

    std::set<std::string> codes;
    // Location arrays are indexed from 1 to count, so index 0 is never checked.
    for (int i = 1; i <= state.locations.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const std::string where = state.locations.name[at] + " (" + state.locations.extra[at].text + ")";
        EXPECT_TRUE(state.locations.extra[at].is_number) << where;
        // set::insert returns false in .second when the code is already there, so a repeated
        // station code fails here.
        EXPECT_TRUE(codes.insert(state.locations.extra[at].text).second) << where << " listed twice";
        EXPECT_FALSE(state.locations.name[at].empty()) << "station " << i;
        for (int month = 1; month <= engine::month_count; ++month) {
            // Kind 1 is checked as the mean, 2 as the maximum and 3 as the minimum: each month
            // must have min < mean < max, with the mean between 15 and 32.
            const double mean = state.estimates.at(1, month, i);
            const double max = state.estimates.at(2, month, i);
            const double min = state.estimates.at(3, month, i);
            EXPECT_GE(mean, 15.0) << where << " month " << month;
            EXPECT_LE(mean, 32.0) << where << " month " << month;
            EXPECT_LT(min, mean) << where << " month " << month;
            EXPECT_LT(mean, max) << where << " month " << month;
        }
    }
}

// Runs both tests for areas 1, 2 and 3, named Area1 to Area3 in the output.
INSTANTIATE_TEST_SUITE_P(Areas, ShippedArea, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& param) { return "Area" + std::to_string(param.param); });

TEST(ShippedAnomalies, SeriesRunsMonthByMonthFromJanuary1950)
{
    engine::app_state state;
    engine::init_app_state(state, tool_test::shipped_dir());
    // The series is read after init alone; no area is selected.
    ASSERT_NO_THROW(engine::read_sst_series(state));
    const engine::sst_series& s = state.anomalies;
    // More than 70 years of monthly rows.
    ASSERT_GT(s.count, 12 * 70);
    ASSERT_LE(s.count, engine::max_series_rows);
    EXPECT_EQ(s.year[1], 1950);
    EXPECT_EQ(s.month[1], 1);
    for (int i = 2; i <= s.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The next month wraps 12 to 1 and only then adds a year: after (1950, 3) comes (1950, 4),
        // after (1950, 12) comes (1951, 1). With row 1 fixed at January 1950 this pins every row,
        // with no gaps or repeats.
        const int expected_month = s.month[at - 1] % 12 + 1;
        const double expected_year = s.year[at - 1] + (expected_month == 1 ? 1 : 0);
        ASSERT_EQ(s.month[at], expected_month) << "row " << i;
        ASSERT_EQ(s.year[at], expected_year) << "row " << i;
        EXPECT_LT(std::abs(s.anomaly[at]), 3.0) << "row " << i;
    }
}

} // namespace
