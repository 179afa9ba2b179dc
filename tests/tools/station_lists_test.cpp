// Tests of the station files: which rain gauges are taken, how they are thinned, and that the
// program reads the written file back as meant.
#include "tools/station_lists.h"

#include <algorithm>
#include <set>
#include <gtest/gtest.h>

#include "engine/core/app_state.h"
#include "engine/model/locations.h"
#include "tool_test_support.h"
#include "tools/geo.h"
#include "tools/output_file.h"
#include "tools/tool_error.h"

namespace {

using namespace data_tools;

// The codes must come back in file order, with only the five acceptable gauges left.
TEST(RainGauges, OnlyNortheastRainGaugesWithAPlausibleAltitude)
{
    const auto gauges = read_rain_gauges(tool_test::fixture_dir() / "rain_gauges.csv");
    std::vector<long> codes;
    for (const rain_gauge& g : gauges) codes.push_back(g.code);
    // Left out: no altitude (144001), altitude 0 (343011), 4710 m (835113), a stream gauge
    // (34170000), a state outside the Northeast (1048000).
    EXPECT_EQ(codes, (std::vector<long>{144000, 542018, 835150, 332000, 1038000}));
    // Names keep their non-ASCII letters, their spaces and embedded double quotes.
    EXPECT_EQ(gauges[1].name, "TERESINA_13º Batalhao da Policia Militar");
    EXPECT_EQ(gauges[4].name, "FAZENDA \"BOA VISTA\"");
    EXPECT_EQ(gauges[0].uf, "MA");
    EXPECT_DOUBLE_EQ(gauges[0].place.lon, -44.8833);
    EXPECT_DOUBLE_EQ(gauges[0].place.alt, 10);
    // A missing file raises tool_error rather than giving an empty list.
    EXPECT_THROW(read_rain_gauges(tool_test::fixture_dir() / "missing.csv"), tool_error);
}

TEST(RainGauges, StatesAndAltitudes)
{
    // States map to their IBGE codes (MA 21, BA 29); a state outside the table, such as TO, gives
    // 0.
    EXPECT_EQ(state_ibge_code("MA"), 21);
    EXPECT_EQ(state_ibge_code("BA"), 29);
    EXPECT_EQ(state_ibge_code("TO"), 0);
    EXPECT_EQ(area_of_state("PI"), 1);
    EXPECT_EQ(area_of_state("PE"), 2);
    EXPECT_EQ(area_of_state("SE"), 3);
    // The altitude bounds reject 0 and 4710 and accept 1 and 2000, which matches the gauges
    // dropped above.
    EXPECT_FALSE(plausible_altitude(0));
    EXPECT_TRUE(plausible_altitude(1));
    EXPECT_TRUE(plausible_altitude(2000));
    EXPECT_FALSE(plausible_altitude(4710));
}

// Builds side×side gauges on a square lattice from lon -40, lat -6, step degrees apart, all in CE
// at 100 m; codes count down from 5000, so side 3 gives codes 5000 to 4992 and the last gauge has
// the lowest code.
std::vector<rain_gauge> grid(int side, double step)
{
    std::vector<rain_gauge> gauges;
    long code = 5000;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) gauges.push_back({code--, "G", "CE", {-40 + step * i, -6 + step * j, 100}});
    return gauges;
}

// Distance in km from g to the closest other gauge of set, skipping g by its code; 1e9 when set
// holds no other gauge.
double nearest(const rain_gauge& g, const std::vector<rain_gauge>& set)
{
    double best = 1e9;
    for (const rain_gauge& s : set)
        if (s.code != g.code) best = std::min(best, distance_km(g.place, s.place));
    return best;
}

TEST(ThinEvenly, KeepsAtMostTheCountSpreadOverTheWholeArea)
{
    const auto gauges = grid(30, 0.1);
    const auto kept = thin_evenly(gauges, 100);
    ASSERT_EQ(kept.size(), 100U);
    // The kept gauges come back sorted by ascending code.
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.code < b.code; }));
    std::set<long> kept_codes;
    for (const rain_gauge& g : kept) kept_codes.insert(g.code);
    double closest_pair = 1e9, widest_gap = 0;
    for (const rain_gauge& g : kept) closest_pair = std::min(closest_pair, nearest(g, kept));
    // For each gauge left out, the distance to its nearest kept gauge; widest_gap is the largest
    // of these.
    for (const rain_gauge& g : gauges)
        if (!kept_codes.count(g.code)) widest_gap = std::max(widest_gap, nearest(g, kept));
    // Every gauge left out lies closer to a kept one than any two kept ones lie to each other,
    // and no part of the 3.2-degree square is left bare.
    EXPECT_LE(widest_gap, closest_pair);
    EXPECT_LT(widest_gap, 40.0);
    EXPECT_EQ(thin_evenly(gauges, 100).front().code, kept.front().code) << "the same every time";
}

TEST(ThinEvenly, KeepsEveryGaugeWhenThereAreFewEnough)
{
    // Nine gauges, far fewer than the limit of 500.
    const auto gauges = grid(3, 0.5);
    const auto kept = thin_evenly(gauges, 500);
    ASSERT_EQ(kept.size(), 9U);
    // All are kept and sorted by code, so the first is the lowest code, 5000 − 8 = 4992.
    EXPECT_EQ(kept.front().code, 4992);
}

TEST(AreaStationList, TakesTheAreasGaugesWithinReachOfTheFit)
{
    const auto gauges = read_rain_gauges(tool_test::fixture_dir() / "rain_gauges.csv");
    // Two fitted positions: within 250 km only one area-2 gauge is close enough, and at 600 km the
    // gauge 380 km off is taken as well.
    const std::vector<position> fitted{{-34.95, -8.05, 10}, {-38.5, -3.8, 30}};
    const auto area2 = area_station_list(gauges, 2, fitted, 250);
    ASSERT_EQ(area2.size(), 1U) << "Fernando de Noronha lies 380 km off";
    EXPECT_EQ(area2[0].code, 835150);
    EXPECT_EQ(area_station_list(gauges, 2, fitted, 600).size(), 2U);
}

using StationFile = tool_test::temp_dir_test;

TEST_F(StationFile, ProgramReadsEveryItemBackAsMeant)
{
    auto gauges = read_rain_gauges(tool_test::fixture_dir() / "rain_gauges.csv");
    // Expected text: a count line, then one CR LF line per gauge with lon, lat, alt, the code
    // padded to eight digits and the state's IBGE code (MA is 21), then the name.
    const std::string text = station_file_text(gauges);
    EXPECT_EQ(text.substr(0, 3), "5\r\n");
    EXPECT_NE(text.find("\r\n-44.8833 -1.8333 10 00144000 21 CURUPURU\r\n"), std::string::npos) << text;
    // The text is written to the test's temporary folder and then read back by the engine's own
    // reader.
    write_output_file(dir / "area_postos.pst", text);

    engine::app_state state;
    engine::init_app_state(state, dir);
    engine::read_station_list(state, "area_postos.pst");
    ASSERT_EQ(state.locations.count, 5);
    // Engine arrays start at 1 and gauges at 0, so station i is gauges[i - 1].
    for (std::size_t i = 1; i <= 5; ++i) {
        EXPECT_EQ(state.locations.lon[i], gauges[i - 1].place.lon);
        EXPECT_EQ(state.locations.lat[i], gauges[i - 1].place.lat);
        EXPECT_EQ(state.locations.alt[i], gauges[i - 1].place.alt);
        EXPECT_EQ(state.locations.name[i], gauges[i - 1].name);
        EXPECT_TRUE(state.locations.extra[i].is_number);
        EXPECT_EQ(state.locations.extra[i].number, static_cast<double>(gauges[i - 1].code));
    }
    // The code is read both as a number (144000) and as text that keeps its leading zeros.
    EXPECT_EQ(state.locations.extra[1].text, "00144000");
    EXPECT_EQ(state.locations.name[3], "1º BATALHAO DUARTE COELHO");
}

} // namespace
