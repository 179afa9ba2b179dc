// Tests of the state outlines and of which state holds a place.
#include "engine/geography/state_map.h"

#include <gtest/gtest.h>

#include "engine/text/errors.h"
#include "test_support.h"

namespace {

using test_support::write_file;

engine::state_map shipped_map()
{
    // Reads the outline file named by engine::state_outline_file_name from the folder given by
    // SHIPPED_DATA_DIR.
    return engine::read_state_map(std::filesystem::path(SHIPPED_DATA_DIR) / engine::state_outline_file_name);
}

// One place and the two answers expected for it: the state whose outline holds it, and the area
// state within 5 km.
struct place_case
{
    const char* name;
    double lon, lat;
    const char* state_at;   ///< "" when no state holds the place
    const char* area_state; ///< area_state_near with 5 km; "" when none
};

// The two answers can differ. Salvador lies outside every outline but within 5 km of BA; Palmas
// lies inside TO, which belongs to no area, so no area state is near.
const place_case place_cases[] = {
    {"FortalezaCE", -38.54, -3.72, "CE", "CE"},
    {"TeresinaPI", -42.80, -5.09, "PI", "PI"},
    {"VitoriaDaConquistaBA", -40.84, -14.86, "BA", "BA"},
    {"ArapiracaAL", -36.66, -9.75, "AL", "AL"},
    // Salvador's seat lies on the coast, just outside the simplified outline.
    {"SalvadorSeatOnTheCoast", -38.48806, -13.01477, "", "BA"},
    {"PalmasTOIsANeighbour", -48.33, -10.18, "TO", ""},
    {"AtlanticOcean", -36.0, -2.0, "", ""},
    {"FarAway", 10.0, 50.0, "", ""},
};

class StateMap : public testing::TestWithParam<place_case>
{
};

TEST_P(StateMap, FindsTheStateThatHoldsAPlace)
{
    // Static, so the shipped file is read once and shared by every parameterised case.
    static const engine::state_map map = shipped_map();
    const place_case& c = GetParam();
    const engine::state_outline* at = map.state_at({c.lon, c.lat});
    // A null result is compared as "", matching the table's mark for "no state".
    EXPECT_EQ(at ? at->abbreviation : "", c.state_at);
    const engine::state_outline* near = map.area_state_near({c.lon, c.lat}, 5);
    EXPECT_EQ(near ? near->abbreviation : "", c.area_state);
}

INSTANTIATE_TEST_SUITE_P(ShippedOutlines, StateMap, testing::ValuesIn(place_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// Checks the shipped list of states with a non-zero area, in file order, and that Maranhão comes
// first.
TEST(StateMapFile, ShipsTheNineStatesOfTheAreasAndTheirNeighbours)
{
    const engine::state_map map = shipped_map();
    std::string areas;
    // States whose area is 0 are neighbours only and are left out of the string.
    for (const engine::state_outline& s : map.states())
        if (s.area > 0) areas += s.abbreviation + std::to_string(s.area) + " ";
    EXPECT_EQ(areas, "MA1 PI1 CE2 RN2 PB2 PE2 AL3 SE3 BA3 ");
    EXPECT_EQ(map.states().front().name, "Maranhão");
}

class StateMapRead : public test_support::temp_dir_test
{
};

// The file holds a state count. Each state has a header line (abbreviation, a number, area, two
// further numbers, ring count, name), then each ring as a point count followed by its points.
TEST_F(StateMapRead, TwoSquaresWithAHole)
{
    // A square state with a square hole (an odd number of rings holds a place), and a neighbour.
    write_file(dir / "s.txt", "2\r\nAA 1 1 0.5 0.5 2 Um\r\n5\r\n0 0\r\n10000 0\r\n10000 10000\r\n0 10000\r\n0 0\r\n"
                              "4\r\n4000 4000\r\n6000 4000\r\n6000 6000\r\n4000 6000\r\n"
                              "BB 2 0 1.5 0.5 1 Dois\r\n4\r\n10000 0\r\n20000 0\r\n20000 10000\r\n10000 10000\r\n");
    // Points are whole numbers at 10000 per degree: AA spans 0 to 1° both ways with a hole from
    // 0.4 to 0.6°, and BB spans longitude 1 to 2°.
    const engine::state_map map = engine::read_state_map(dir / "s.txt");
    ASSERT_EQ(map.states().size(), 2u);
    EXPECT_EQ(map.state_at({0.2, 0.2})->abbreviation, "AA");
    EXPECT_EQ(map.state_at({0.5, 0.5}), nullptr) << "inside the hole";
    EXPECT_EQ(map.state_at({1.5, 0.2})->abbreviation, "BB");
    EXPECT_EQ(map.state_at({2.5, 0.5}), nullptr);
    EXPECT_EQ(map.area_state_near({1.5, 0.5}, 5), nullptr) << "BB belongs to no area, AA is 55 km away";
    // With 60 km the search reaches AA, the only state with an area.
    EXPECT_EQ(map.area_state_near({1.5, 0.5}, 60)->abbreviation, "AA");
    EXPECT_EQ(map.area_state_near({-0.01, 0.5}, 5)->abbreviation, "AA") << "1.1 km west of AA";
    EXPECT_EQ(map.area_state_near({-0.1, 0.5}, 5), nullptr) << "11 km west of AA";
    // 0.1° of longitude near the equator is about 11.12 km.
    EXPECT_NEAR(map.distance_to_edge_km({-0.1, 0.5}, map.states()[0]), 11.12, 0.01);
}

TEST_F(StateMapRead, BrokenFilesFailNamingTheLine)
{
    // Point coordinates and the area must be whole numbers (area 7 is refused). The fourth header
    // field is read as a general number that refuses "nan" and a doubled sign.
    const std::pair<const char*, const char*> broken[] = {
        {"", "linha 1: falta"},
        {"1\r\nAA 1 1 0 0 1 Um\r\n3\r\n0 0\r\n1 x\r\n", "linha 5: número inteiro inválido: \"x\""},
        {"1\r\nAA 1 7 0 0 1 Um\r\n", "linha 2: número inteiro inválido: \"7\""},
        {"2\r\nAA 1 1 0 0 1 Um\r\n1\r\n0 0\r\n", "linha 5: falta"},
        {"1\r\nAA 1 1 0 0\r\n", "campos de menos"},
        {"1\r\nAA 1 1 0 0 1 Um\r\n1\r\n0.5 0\r\n", "número inteiro inválido: \"0.5\""},
        {"1\r\nAA 1 1 nan 0 1 Um\r\n", "número inválido: \"nan\""},
        {"1\r\nAA 1 1 +-1 0 1 Um\r\n", "número inválido: \"+-1\""},
    };
    for (const auto& [text, why] : broken) {
        write_file(dir / "s.txt", text);
        try {
            engine::read_state_map(dir / "s.txt");
            // Reached only when no exception was thrown; the loop then goes on to the next file.
            ADD_FAILURE() << "no error for: " << text;
        } catch (const engine::data_error& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(engine::read_state_map(dir / "missing.txt"), engine::data_error);
    // Passing a folder instead of a file must also end in data_error.
    EXPECT_THROW(engine::read_state_map(dir), engine::data_error) << "a folder";
}

} // namespace
