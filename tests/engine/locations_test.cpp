// Tests of station and point lists and their monthly estimates.
#include "engine/model/locations.h"

#include <sstream>

#include <gtest/gtest.h>

#include "engine/model/coefficients.h"
#include "engine/text/errors.h"
#include "test_support.h"

namespace {

using test_support::write_file;

// The count line comes first, then lon, lat, alt and a name that runs to the line end.
const char* const help_example =
    "      02\r\n      -45.2   -7.2    120  Nome do posto1\r\n      -35.8 -10.7  1200  Nome do posto2\r\n";

// count is the header value and records is how many lines follow, so the two can disagree. For
// example, point_file(3, 2) promises three points but holds two. Altitudes and names are numbered
// from 1.
std::string point_file(int count, int records)
{
    std::ostringstream text;
    text << count << "\r\n";
    for (int i = 1; i <= records; ++i) text << "-40.5 -5.25 " << i << " Ponto " << i << "\r\n";
    return text.str();
}

class Locations : public test_support::temp_dir_test
{
};

TEST_F(Locations, HelpExamplePointFile)
{
    write_file(dir / "pontos.dat", help_example);
    engine::read_point_list(state, dir / "pontos.dat");
    const auto& list = state.locations;
    // Lists are indexed from 1 up to count.
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.lon[1], -45.2);
    EXPECT_EQ(list.lat[1], -7.2);
    EXPECT_EQ(list.alt[1], 120);
    EXPECT_EQ(list.name[1], "Nome do posto1");
    EXPECT_EQ(list.lon[2], -35.8);
    EXPECT_EQ(list.lat[2], -10.7);
    EXPECT_EQ(list.alt[2], 1200);
    EXPECT_EQ(list.name[2], "Nome do posto2");
}

TEST_F(Locations, StationRecordKeepsExtraValueAndDropsTheFifth)
{
    // The six fields are lon, lat, alt, the extra number 143025, the fifth value 21, which is not
    // kept, and then the name.
    write_file(dir / "mapi_postos.pst", "1\r\n-44.25 -2.5 30 143025 21 São Luís (Centro)\r\n");
    // read_station_list takes a bare name, unlike read_point_list, and the file written into dir
    // is found from it.
    engine::read_station_list(state, "mapi_postos.pst");
    ASSERT_EQ(state.locations.count, 1);
    EXPECT_EQ(state.locations.extra[1].number, 143025);
    EXPECT_EQ(state.locations.name[1], "São Luís (Centro)");
}

TEST_F(Locations, CapacityIsFiveHundred)
{
    // 500 records are accepted. 501 records throw data_error.
    write_file(dir / "500.dat", point_file(500, 500));
    engine::read_point_list(state, dir / "500.dat");
    EXPECT_EQ(state.locations.count, 500);
    EXPECT_EQ(state.locations.name[500], "Ponto 500");

    write_file(dir / "501.dat", point_file(501, 501));
    EXPECT_THROW(engine::read_point_list(state, dir / "501.dat"), engine::data_error);
}

TEST_F(Locations, ShorterListAfterLongerOneSetsTheCount)
{
    std::ostringstream stations;
    stations << "5\r\n";
    for (int i = 1; i <= 5; ++i) stations << "-44 -5 " << i * 10 << " " << i << " 21 Posto " << i << "\r\n";
    write_file(dir / "mapi_postos.pst", stations.str());
    engine::read_station_list(state, "mapi_postos.pst");
    write_file(dir / "tres.dat", point_file(3, 3));
    engine::read_point_list(state, dir / "tres.dat");
    EXPECT_EQ(state.locations.count, 3);
    EXPECT_EQ(state.locations.name[3], "Ponto 3");
    // Only count changes: entries past it keep the earlier station list's values.
    EXPECT_EQ(state.locations.name[4], "Posto 4"); // left in place, never reported
}

TEST_F(Locations, FailuresOfTheList)
{
    EXPECT_THROW(engine::read_point_list(state, dir / "missing.dat"), engine::data_error);
    write_file(dir / "short.dat", point_file(3, 2));
    // A header of 3 with only two records fails.
    EXPECT_THROW(engine::read_point_list(state, dir / "short.dat"), engine::data_error);
    write_file(dir / "text.dat", "1\r\n-40 Sul 120 Nome\r\n");
    // Text where a latitude belongs fails.
    EXPECT_THROW(engine::read_point_list(state, dir / "text.dat"), engine::data_error);
}

TEST_F(Locations, EstimatesEveryKindAndMonthOfEveryLocation)
{
    test_support::write_coefficients(dir, "mapi", 30, 0.1, 0, true);
    engine::read_coefficients(state, "mapi");
    // A place far outside the area is estimated like any other.
    write_file(dir / "p.dat", "2\r\n-40 -5 100 Perto\r\n-60 -5 100 Longe\r\n");
    engine::read_point_list(state, dir / "p.dat");
    engine::estimate_locations(state);
    for (int month = 1; month <= 12; ++month) {
        // The first index runs over three kinds, the second over months and the third over the two
        // locations. The second location, "Longe", still gets a value.
        EXPECT_NEAR(state.estimates.at(1, month, 1), 25.0, 1e-12);
        EXPECT_NEAR(state.estimates.at(2, month, 1), 26.0, 1e-12);
        EXPECT_NEAR(state.estimates.at(3, month, 1), 27.0, 1e-12);
        EXPECT_NEAR(state.estimates.at(2, month, 2), 24.0, 1e-12);
    }
}

} // namespace
