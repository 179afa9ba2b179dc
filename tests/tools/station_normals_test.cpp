// Tests of the station normals: the choice of period, the offsets to the 1991-2020 base, flagged
// rows, positions, and malformed tables.
#include "tools/station_normals.h"

#include <gtest/gtest.h>

#include "tool_test_support.h"
#include "tools/tool_error.h"

namespace {

using namespace data_tools;

// The column order here must match what rows() writes: place columns, then month, mean, max and
// min values, three year counts, the completeness flag and the qc note.
const char* header = "source,period,code,name,uf,area,lon,lat,alt_m,month,tmean_c,tmax_c,tmin_c,n_years_tmean,"
                     "n_years_tmax,n_years_tmin,station_complete_all_12_months_all_3_kinds,qc_note\n";

// One row per month 1..12 with the same values, except where a month is left out.
std::string rows(const std::string& period, const std::string& code, const std::string& place,
                 const std::string& values, const std::string& note = "", int skip_month = 0)
{
    // Gives twelve lines, each with the same values, for example mean 27.0, max 31.0, min 24.0;
    // the name "Name, code" is quoted because it holds a comma, and the state and area are fixed
    // to CE and 2.
    std::string text;
    for (int month = 1; month <= 12; ++month)
        if (month != skip_month)
            text += "src," + period + "," + code + ",\"Name, " + code + "\",CE,2," + place + "," +
                    std::to_string(month) + "," + values + ",30,30,30,yes," + note + "\n";
    return text;
}

// read() writes the header plus body to normals.csv in the test's fresh folder and parses it with
// the reader under test.
class StationNormals : public tool_test::temp_dir_test
{
protected:
    std::vector<normal_row> read(const std::string& body)
    {
        tool_test::write_file(dir / "normals.csv", std::string(header) + body);
        return read_normal_rows(dir / "normals.csv");
    }
};

TEST_F(StationNormals, PrefersThe1991To2020NormalThenTheShiftedOthers)
{
    // Station 1 has all periods; 2 has 1991-2020 and 1961-1990; 3 has 1991-2020 and 2008-2022;
    // 4 has only 1961-1990 and 5 only 2008-2022.
    const std::string place = "-38.5,-3.8,30";
    const auto all =
        read(rows("1991-2020", "1", place, "27.0,31.0,24.0") + rows("2008-2022", "1", place, "27.3,31.4,24.0") +
             rows("1961-1990", "1", place, "26.0,30.0,23.0") + rows("1991-2020", "2", place, "26.0,30.0,22.0") +
             rows("1961-1990", "2", place, "25.4,29.0,21.6") + rows("1991-2020", "3", place, "28.0,33.0,23.0") +
             rows("2008-2022", "3", place, "28.1,33.2,23.2") + rows("1961-1990", "4", place, "24.0,29.0,19.0") +
             rows("2008-2022", "5", place, "25.0,30.0,20.0"));
    // Per period, kind and month, an offset is the average of (1991-2020 value − period value)
    // over the stations that have both. For the 2008-2022 minimum of month 5: station 1 gives 24.0
    // − 24.0 = 0 and station 3 gives 23.0 − 23.2 = −0.2, so the offset is −0.1.
    const period_offsets offsets = compute_offsets(all);
    // 1961-1990: station 1 +1.0, station 2 +0.6 on the mean; 2008-2022: -0.3 and -0.1.
    EXPECT_NEAR(offsets.at(normal_period::years_1961_1990, 1, 5), 0.8, 1e-12);
    EXPECT_EQ(offsets.count(normal_period::years_1961_1990, 1, 5), 2);
    EXPECT_NEAR(offsets.at(normal_period::years_2008_2022, 1, 5), -0.2, 1e-12);
    EXPECT_NEAR(offsets.at(normal_period::years_2008_2022, 3, 5), -0.1, 1e-12);

    // One observation per station, in code order; a station with a 1991-2020 value keeps it, and
    // otherwise its other period's value is shifted by that period's offset: station 4 gets 24.0 +
    // 0.8 and station 5 gets 25.0 − 0.2, both 24.8.
    const auto chosen = select_observations(all, offsets, {}, 1, 5, harmonising{});
    ASSERT_EQ(chosen.size(), 5U);
    EXPECT_EQ(chosen[0].code, "1");
    EXPECT_DOUBLE_EQ(chosen[0].value, 27.0);
    EXPECT_EQ(chosen[0].source, normal_period::years_1991_2020);
    EXPECT_DOUBLE_EQ(chosen[3].value, 24.0 + 0.8);
    EXPECT_EQ(chosen[3].source, normal_period::years_1961_1990);
    EXPECT_DOUBLE_EQ(chosen[4].value, 25.0 - 0.2);
    EXPECT_EQ(chosen[4].name, "Name, 5");

    // With all three switches off, the values of the other periods are taken without their
    // offsets.
    harmonising as_found{false, false, false};
    const auto raw = select_observations(all, offsets, {}, 1, 5, as_found);
    EXPECT_DOUBLE_EQ(raw[3].value, 24.0);
    EXPECT_DOUBLE_EQ(raw[4].value, 25.0);
}

TEST_F(StationNormals, FlaggedRowsAndMissingValuesAreSkipped)
{
    const std::string place = "-38.5,-3.8,30";
    // Station 2's 1991-2020 rows have an empty mean field, so it has no 1991-2020 mean.
    const auto all = read(
        rows("1991-2020", "1", place, "27.0,31.0,24.0") + rows("1961-1990", "1", place, "31.0,30.0,23.0", "suspect") +
        rows("2008-2022", "1", place, "27.5,31.5,24.0") + rows("1991-2020", "2", place, ",30.0,22.0") +
        rows("1961-1990", "2", place, "25.0,29.4,21.4") + rows("2008-2022", "2", place, "26.2,30.0,22.0") +
        rows("1991-2020", "3", place, "28.0,32.0,23.0") + rows("1961-1990", "3", place, "27.0,31.2,22.4"));
    const period_offsets offsets = compute_offsets(all);
    // Station 1's 1961-1990 row is flagged: the maxima of stations 2 (+0.6) and 3 (+0.8) count.
    EXPECT_NEAR(offsets.at(normal_period::years_1961_1990, 2, 1), 0.7, 1e-12);
    EXPECT_EQ(offsets.count(normal_period::years_1961_1990, 2, 1), 2);
    // Only station 3 pairs on the mean: 28.0 − 27.0 = 1.0. Station 1's row is flagged and station
    // 2 lacks a 1991-2020 mean.
    EXPECT_NEAR(offsets.at(normal_period::years_1961_1990, 1, 1), 1.0, 1e-12);
    // When no station has both periods, compute_offsets throws instead of leaving the offset
    // undefined.
    EXPECT_THROW(compute_offsets(read(rows("1991-2020", "1", place, "27.0,31.0,24.0") +
                                      rows("1961-1990", "2", place, "25.0,29.0,21.0"))),
                 tool_error);

    // Station 2 has no 1991-2020 mean: its 2008-2022 mean is taken, shifted by station 1's -0.5.
    const auto means = select_observations(all, offsets, {}, 1, 1, harmonising{});
    // Station 2 also has a 1961-1990 mean (25.0), but its 2008-2022 value is preferred. The −0.5
    // comes from station 1 alone (27.0 − 27.5), since station 3 has no 2008-2022 row.
    ASSERT_EQ(means.size(), 3U);
    EXPECT_DOUBLE_EQ(means[0].value, 27.0);
    EXPECT_DOUBLE_EQ(means[1].value, 26.2 - 0.5);
    EXPECT_EQ(means[1].source, normal_period::years_2008_2022);
}

TEST_F(StationNormals, ValuesMoveToTheMostRecentPositionWhenAsked)
{
    const auto all = read(rows("1991-2020", "1", "-38.5,-3.8,30", "27.0,31.0,24.0") +
                          rows("2008-2022", "1", "-38.5,-3.8,30", "27.0,31.0,24.0") +
                          rows("1961-1990", "1", "-38.4,-3.7,80", "26.0,30.0,23.0") +
                          rows("1961-1990", "2", "-39.28,-5.17,79.5", "26.0,30.0,23.0"));
    // Recent positions are keyed by station code.
    const std::map<std::string, position> recent{{"2", {-39.2872, -5.17305, 227.33}}};
    const auto moved = select_observations(all, compute_offsets(all), recent, 2, 1, harmonising{});
    ASSERT_EQ(moved.size(), 2U);
    // The default harmonising places station 2's value at its recent position, with altitude
    // 227.33 instead of the row's 79.5.
    EXPECT_DOUBLE_EQ(moved[1].place.alt, 227.33);
    // A default harmonising has recent_positions on, as the call above shows; turning only that
    // switch off keeps the row's own position.
    harmonising in_place;
    in_place.recent_positions = false;
    EXPECT_DOUBLE_EQ(select_observations(all, compute_offsets(all), recent, 2, 1, in_place)[1].place.alt, 79.5);
}

TEST_F(StationNormals, RecentPositionsTakeTheNewestCompleteList)
{
    // Each station has five position triples, each empty when unknown: the three period lists, the
    // catalogue and the data file.
    tool_test::write_file(
        dir / "index.csv",
        "code,name,uf,area,l61_lon,l61_lat,l61_alt_m,l81_lon,l81_lat,l81_alt_m,l91_lon,l91_lat,l91_alt_m,"
        "cat_lon,cat_lat,cat_alt_m,bd_lon,bd_lat,bd_alt_m,complete_normals_periods\n"
        "1,A,CE,2,-1,-1,10,-2,-2,20,-3,-3,30,-4,-4,40,-5,-5,50,\n"
        "2,B,CE,2,-1,-1,10,-2,-2,20,,,,-4,-4,40,-5,-5,0,\n"
        "3,C,CE,2,-1,-1,10,,,,,,,,,,,,,\n"
        "4,D,CE,2,,,,,,,,,,,,,,,,\n");
    // As the rows show, a full 1991-2020 triple is taken over the catalogue and the data file
    // (station 1 gets 30, not 50). Without it the catalogue comes before the older lists (station
    // 2 gets 40, not 20). A station with only the 1961 list keeps it, and one with no triple is
    // left out, which gives three entries.
    const auto recent = read_recent_positions(dir / "index.csv");
    ASSERT_EQ(recent.size(), 3U);
    EXPECT_DOUBLE_EQ(recent.at("1").alt, 30); // the 1991-2020 list
    EXPECT_DOUBLE_EQ(recent.at("2").alt, 40); // altitude 0 of the data file skipped: the catalogue
    EXPECT_DOUBLE_EQ(recent.at("3").alt, 10);
}

TEST_F(StationNormals, MalformedTablesAreReportedWithTheirFile)
{
    EXPECT_THROW(read_normal_rows(dir / "missing.csv"), tool_error);
    // A non-numeric value, month 13 and an unknown period each raise tool_error.
    EXPECT_THROW(read("src,1991-2020,1,A,CE,2,-38.5,-3.8,30,1,abc,31,24,30,30,30,yes,\n"), tool_error);
    EXPECT_THROW(read("src,1991-2020,1,A,CE,2,-38.5,-3.8,30,13,27,31,24,30,30,30,yes,\n"), tool_error);
    EXPECT_THROW(read("src,1981-2010,1,A,CE,2,-38.5,-3.8,30,1,27,31,24,30,30,30,yes,\n"), tool_error);
    // A table whose header lacks the needed columns must be refused.
    tool_test::write_file(dir / "short.csv", "period,code\n1991-2020,1\n");
    try {
        read_normal_rows(dir / "short.csv");
        FAIL() << "a table without the needed columns was read";
    } catch (const tool_error& e) {
        // The error message must name the file it came from.
        EXPECT_NE(std::string(e.what()).find("short.csv"), std::string::npos) << e.what();
    }
}

} // namespace
