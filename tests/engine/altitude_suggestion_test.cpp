// Tests of the altitude suggested from the altitudes known nearby, and of its leave-one-out error.
#include "engine/model/altitude_suggestion.h"

#include <cmath>

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

TEST(DistanceKm, MatchesKnownDistances)
{
    EXPECT_NEAR(engine::distance_km({-38, -5}, {-38, -6}), 111.19, 0.01) << "one degree of latitude";
    EXPECT_NEAR(engine::distance_km({-38, 0}, {-37, 0}), 111.19, 0.01) << "one degree of longitude at the Equator";
    // Fortaleza to Recife: about 630 km as the crow flies.
    EXPECT_NEAR(engine::distance_km({-38.5431, -3.7172}, {-34.8771, -8.0476}), 627, 5);
    EXPECT_DOUBLE_EQ(engine::distance_km({-40, -10}, {-40, -10}), 0);
}

// Four known places at the corners of a square of 0.1° and one far away.
std::vector<engine::known_altitude> square()
{
    return {{{-40.0, -10.0}, 100},
            {{-39.9, -10.0}, 200},
            {{-40.0, -10.1}, 300},
            {{-39.9, -10.1}, 400},
            {{-30.0, -10.0}, 5000}};
}

struct suggestion_case
{
    const char* name;
    engine::suggestion_method method;
    engine::geo_point place;
    double expected;
};

const suggestion_case suggestion_cases[] = {
    {"AtAKnownPlaceItsOwnAltitude", {8, 2}, {-39.9, -10.1}, 400},
    {"NearestAlone", {1, 0}, {-39.91, -10.01}, 200},
    // At the centre the four corners are equally far: their plain mean.
    {"CentreOfTheSquare", {4, 2}, {-39.95, -10.05}, 250},
    // Halfway along the top edge the two top corners weigh alike and far more than the others.
    {"WeightsFallWithDistance", {2, 2}, {-39.95, -10.0}, 150},
};

class AltitudeSuggester : public testing::TestWithParam<suggestion_case>
{
};

TEST_P(AltitudeSuggester, WeighsTheNearestKnownAltitudes)
{
    const suggestion_case& c = GetParam();
    const auto alt = engine::altitude_suggester(square(), c.method).suggest(c.place);
    ASSERT_TRUE(alt);
    EXPECT_NEAR(*alt, c.expected, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Square, AltitudeSuggester, testing::ValuesIn(suggestion_cases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(AltitudeSuggesterLeaveOneOut, SuggestsEachPointFromTheOthersOnly)
{
    // Three places in a row 0.1° apart: the middle one is the mean of its neighbours, each end its
    // nearest neighbour's (with one neighbour).
    const std::vector<engine::known_altitude> row{{{-40.0, -10}, 100}, {{-39.9, -10}, 150}, {{-39.8, -10}, 400}};
    const auto errors = engine::altitude_suggester(row, {1, 0}).leave_one_out_errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_DOUBLE_EQ(errors[0], 150 - 100);
    EXPECT_DOUBLE_EQ(errors[2], 150 - 400);
    EXPECT_NEAR(engine::altitude_suggester(row, {2, 1}).leave_one_out_errors()[1], 250 - 150, 1e-6);
}

TEST(AltitudeSuggesterLeaveOneOut, KnowsNothingWithoutPoints)
{
    const engine::altitude_suggester none;
    EXPECT_FALSE(none.suggest({-40, -10}));
    EXPECT_TRUE(none.leave_one_out_errors().empty());
    EXPECT_FALSE(engine::altitude_suggester({{{-40, -10}, 5}}).suggest({NAN, -10}));
}

TEST(SummariseErrors, MedianAndNinetiethPercentileOfTheSizes)
{
    const auto odd = engine::summarise_errors({-3, 1, 2});
    EXPECT_EQ(odd.points, 3u);
    EXPECT_DOUBLE_EQ(odd.median, 2);
    EXPECT_DOUBLE_EQ(odd.p90, 3);
    std::vector<double> ten;
    for (int i = 1; i <= 10; ++i) ten.push_back(i % 2 ? i : -i);
    const auto even = engine::summarise_errors(ten);
    EXPECT_DOUBLE_EQ(even.median, 5.5);
    EXPECT_DOUBLE_EQ(even.p90, 9);
    EXPECT_EQ(engine::summarise_errors({}).points, 0u);
}

TEST(KnownAltitudes, GathersSeatsRainGaugesAndStationsOncePerPlace)
{
    const std::filesystem::path data(SHIPPED_DATA_DIR);
    const auto seats = engine::read_gazetteer(data / engine::gazetteer_file_name);
    const auto stations = engine::read_fit_stations(data / engine::fit_stations_file_name);
    const auto points = engine::known_altitudes(seats, data, stations);
    // 1,793 seats with an altitude, up to 1,500 gauges and the stations, less places given twice.
    EXPECT_GT(points.size(), 3000u);
    EXPECT_LT(points.size(), 1793u + 1500u + stations.size());
    const engine::altitude_suggester suggester(points);
    // Campina Grande's seat is known (540 m); 5 km away on the Borborema plateau the suggestion
    // stays near the plateau's height, far from the coast's.
    EXPECT_NEAR(*suggester.suggest({-35.88386, -7.22150}), 540, 0.5);
    EXPECT_NEAR(*suggester.suggest({-35.93, -7.22}), 540, 120);
}

} // namespace
