// Tests of a place's state and of the warnings about an estimate there.
#include "engine/model/place_checks.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

engine::state_outline outline(int area)
{
    engine::state_outline state;
    state.abbreviation = "XX";
    state.area = area;
    return state;
}

struct warning_case
{
    const char* name;
    int area;
    int state_area; ///< -1: outside every state
    bool states_known;
    double lon, lat, alt;
    std::string_view expected;
};

void PrintTo(const warning_case& c, std::ostream* os)
{
    *os << c.name;
}

class EstimateWarning : public testing::TestWithParam<warning_case>
{
};

TEST_P(EstimateWarning, SaysWhyTheEstimateIsDoubtful)
{
    const warning_case& c = GetParam();
    const engine::state_outline state = outline(c.state_area);
    EXPECT_EQ(
        engine::estimate_warning(c.area, c.state_area < 0 ? nullptr : &state, c.states_known, c.lon, c.lat, c.alt),
        c.expected);
}

const warning_case warning_cases[] = {
    {"InsideEverything", 1, 1, true, -44.28, -2.53, 51, ""},
    {"OnTheLimitsEnds", 1, 1, true, -41, -8, 200, ""},
    {"AltitudeAboveTheArea", 1, 1, true, -44.28, -2.53, 200.1, engine::outside_limits_warning},
    {"StateOfAnotherArea", 2, 3, true, -38, -9.5, 300, engine::outside_states_warning},
    {"OutsideEveryState", 3, -1, true, -34, -12, 0, engine::outside_both_warning},
    {"NeighbouringState", 1, 0, true, -47, -7, 100, engine::outside_states_warning},
    {"OutlinesUnknown", 3, -1, false, -38, -12, 0, ""},
    {"NotANumber", 2, 2, true, std::nan(""), -5, 10, engine::outside_limits_warning},
};

INSTANTIATE_TEST_SUITE_P(Cases, EstimateWarning, testing::ValuesIn(warning_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The shipped outlines: a place inside a neighbouring state gets that state; one at sea near the
// coast the nearest state of the areas; one far at sea none.
TEST(StateOfPlace, FallsBackFromTheAreasStatesToTheNeighbours)
{
    const engine::state_map map =
        engine::read_state_map(std::filesystem::path(SHIPPED_DATA_DIR) / engine::state_outline_file_name);
    const auto abbreviation = [&](double lon, double lat) {
        const engine::state_outline* s = engine::state_of_place(map, lon, lat);
        return s ? s->abbreviation : std::string("-");
    };
    EXPECT_EQ(abbreviation(-38.54, -3.72), "CE");
    EXPECT_EQ(abbreviation(-48.33, -10.18), "TO");
    EXPECT_EQ(abbreviation(-38.48806, -13.01477), "BA");
    EXPECT_EQ(abbreviation(-33.0, -6.0), "-");
}

} // namespace
