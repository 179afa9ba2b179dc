// Tests of the temperature series: the anomaly file, the estimates and the series report.
#include "engine/model/series.h"

#include <sstream>

#include <gtest/gtest.h>

#include "engine/model/coefficients.h"
#include "engine/text/errors.h"
#include "test_support.h"

namespace {

using test_support::data_dir;
using test_support::read_file;
using test_support::write_file;

// Fixture for the series runs: `shown` counts how often a run calls the report callback, and a run
// that succeeds is expected to call it exactly once.
class Series : public test_support::temp_dir_test
{
protected:
    int shown = 0;
    // The lambda captures this, so each test's own counter rises when engine::run_series_estimate
    // calls the callback.
    engine::show_report_fn show = [this] { ++shown; };
};

TEST_F(Series, RunMatchesGoldenFile)
{
    // Copies the fixture app into the fresh folder, then selects area 1 and reads the "mapi"
    // coefficients, so the run below has coefficients and anomalies to use.
    test_support::load_fixture_app(dir, state);
    // The place name has non-ASCII letters, so the golden file also checks how they are written.
    engine::run_series_estimate(state, "-44.5", "-4.5", "100", "Fazenda São João", show);
    EXPECT_EQ(shown, 1);
    const std::string expected = read_file(data_dir() / "expected" / "series.txt");
    const std::string actual = read_file(dir / "dados.txt");
    // The report is compared byte for byte, including its CRLF line ends; first_difference names
    // the first line that differs.
    EXPECT_EQ(actual, expected) << test_support::first_difference(expected, actual);
}

TEST_F(Series, AnomalyIsAddedToAllThreeKinds)
{
    // Every kind and month gets c1 = 25 and every other coefficient zero, so each estimate is 25
    // plus the row's anomaly.
    test_support::write_coefficients(dir, "cernpbpe", 25);
    engine::read_coefficients(state, "cernpbpe");
    // The anomaly file holds a row count, then one "anomaly year month" row per line: two rows for
    // January and February 1950.
    write_file(dir / "tsm_tropical.txt", "2\r\n0.5 1950 1\r\n-0.75 1950 2\r\n");
    engine::run_series_estimate(state, "-37.5", "-6", "550", "", show);
    for (int kind = 1; kind <= 3; ++kind) {
        // Rows are counted from 1: 25 + 0.5 = 25.5 for row 1, and 25 − 0.75 = 24.25 for row 2, the
        // same for all three kinds.
        EXPECT_DOUBLE_EQ(state.series.at(1, kind), 25.5);
        EXPECT_DOUBLE_EQ(state.series.at(2, kind), 24.25);
    }
    const std::string report = read_file(dir / "dados.txt");
    EXPECT_NE(report.find("Localidade:   \r\n"), std::string::npos);       // empty name: the line ends after the zone
    EXPECT_NE(report.find("Longitude:    -37.5º\r\n"), std::string::npos); // printed as typed
    // The January row prints its month with two digits and each temperature with two decimals.
    EXPECT_NE(report.find("1950          01            25.50         25.50         25.50\r\n"), std::string::npos);
}

TEST_F(Series, EmptySeriesGivesTheHeadOnly)
{
    test_support::write_coefficients(dir, "cernpbpe", 25);
    engine::read_coefficients(state, "cernpbpe");
    // A count of zero is valid input. The report keeps its head and column titles and has no data
    // rows.
    write_file(dir / "tsm_tropical.txt", "0\r\n");
    engine::run_series_estimate(state, "-37.5", "-6", "550", "Lugar", show);
    // The whole report is checked: the area line, the place lines with their units, a blank line
    // and the column titles, each ending in CRLF.
    EXPECT_EQ(read_file(dir / "dados.txt"), "Área 2: Ceará, R. G. do Norte, Paraíba e Pernambuco\r\n"
                                            "Localidade:   Lugar\r\n"
                                            "Longitude:    -37.5º\r\n"
                                            "Latitude:     -6º\r\n"
                                            "Altitude:     550m\r\n"
                                            "Temperaturas (ºC) Média, Máxima e Mínima\r\n"
                                            "\r\n"
                                            " Ano        Mês         T-Med       T-Max        T-Min\r\n");
}

// One input set that makes a run fail. The defaults are a valid place, so each case changes only
// the field it names.
struct bad_series_case
{
    const char* name;
    std::string anomaly_file; // "-" for no file at all
    const char* lon = "-37.5";
    const char* lat = "-6";
    const char* alt = "550";
    std::string place = "X";
};

// Lets GoogleTest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const bad_series_case& c, std::ostream* os)
{
    *os << c.name;
}

// Builds an anomaly file of count rows, each 0.1. The months cycle 1 to 12 and the year rises
// every 12 rows; for example, row index 13 is 1951, month 2.
std::string rows(int count)
{
    std::ostringstream text;
    text << count << "\r\n";
    for (int i = 0; i < count; ++i) text << "0.1 " << 1950 + i / 12 << ' ' << i % 12 + 1 << "\r\n";
    return text.str();
}

class BadSeries : public test_support::temp_dir_test, public testing::WithParamInterface<bad_series_case>
{
};

TEST_P(BadSeries, RunFailsWithFilesClosedAndNothingShown)
{
    // Each case starts from the same valid coefficients, so only its own input can cause the
    // failure.
    const bad_series_case& c = GetParam();
    test_support::write_coefficients(dir, "cernpbpe", 25);
    engine::read_coefficients(state, "cernpbpe");
    if (c.anomaly_file != "-") write_file(dir / "tsm_tropical.txt", c.anomaly_file);
    int shown = 0;
    // The descriptor count is taken before the run, so any file the failing run leaves open shows
    // up as a difference.
    const int before = test_support::open_descriptor_count();
    // The run must end in engine::data_error, and not in any other exception type.
    EXPECT_THROW(engine::run_series_estimate(state, c.lon, c.lat, c.alt, c.place, [&] { ++shown; }),
                 engine::data_error);
    EXPECT_EQ(test_support::open_descriptor_count(), before);
    EXPECT_EQ(shown, 0);
    // No partial report may be left behind by a failed run.
    EXPECT_FALSE(std::filesystem::exists(dir / "dados.txt"));
}

// Each case is one step past a limit or one malformed field. "MoreThanTwoThousandRows" pairs with
// TwoThousandRowsAreAccepted below.
const bad_series_case bad_series_cases[] = {
    {"MissingFile", "-"},
    {"FewerRowsThanCount", "3\r\n0.1 1950 1\r\n0.2 1950 2\r\n"},
    {"MonthZero", "1\r\n0.1 1950 0\r\n"},
    {"MonthThirteen", "1\r\n0.1 1950 13\r\n"},
    {"AnomalyNotANumber", "1\r\nx 1950 1\r\n"},
    {"MoreThanTwoThousandRows", rows(2001)},
    {"LongitudeWithLetters", "1\r\n0.1 1950 1\r\n", "abc"},
    {"LongitudeWithDecimalComma", "1\r\n0.1 1950 1\r\n", "-37,5"},
    // A place the series window never lets through, but the run takes its texts from whoever calls
    // it: once a series of 309-digit or "-nan" temperatures.
    {"LongitudeOf1e308", "1\r\n0.1 1950 1\r\n", "1e308"},
    {"LatitudeBelow90", "1\r\n0.1 1950 1\r\n", "-37.5", "-90.01"},
    {"AltitudeOf1e308", "1\r\n0.1 1950 1\r\n", "-37.5", "-6", "1e308"},
    {"AltitudeAbove9000Metres", "1\r\n0.1 1950 1\r\n", "-37.5", "-6", "9001"},
    {"NameOf1001Characters", "1\r\n0.1 1950 1\r\n", "-37.5", "-6", "550", std::string(1001, 'n')},
    // Once read as -37.28 and printed "+-37.28º": the report prints the typed text as it is.
    {"LongitudeWithAPlusAndAMinus", "1\r\n0.1 1950 1\r\n", "+-37.28"},
    // Once a line of its own in the report.
    {"NameWithALineBreak", "1\r\n0.1 1950 1\r\n", "-37.5", "-6", "550", "Patos\r\nLinha falsa"},
    {"NameWithAnEscapeSequence", "1\r\n0.1 1950 1\r\n", "-37.5", "-6", "550", "Patos\x1b[2J"},
};

// Each test instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, BadSeries, testing::ValuesIn(bad_series_cases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Series, TwoThousandRowsAreAccepted)
{
    test_support::write_coefficients(dir, "cernpbpe", 25);
    engine::read_coefficients(state, "cernpbpe");
    write_file(dir / "tsm_tropical.txt", rows(2000));
    // Only the anomaly reader is run here, not the whole estimate.
    engine::read_sst_series(state);
    EXPECT_EQ(state.anomalies.count, 2000);
    // The arrays are indexed from 1. Row 2000 is index 1999 in rows(), so its month is 1999 % 12 +
    // 1 = 8.
    EXPECT_EQ(state.anomalies.month[2000], 8);
}

} // namespace
