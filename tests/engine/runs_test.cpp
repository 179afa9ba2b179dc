// Tests of the monthly estimation runs: the whole path to the report shown, and failures.
#include "engine/reports/runs.h"

#include <gtest/gtest.h>

#include "engine/model/coefficients.h"
#include "engine/text/errors.h"
#include "test_support.h"

namespace {

using test_support::data_dir;
using test_support::read_file;
using test_support::write_file;

class Runs : public test_support::temp_dir_test
{
protected:
    void SetUp() override
    {
        temp_dir_test::SetUp();
        // The temp folder must exist before the fixture app is loaded into it and into state.
        test_support::load_fixture_app(dir, state);
    }

    std::vector<std::string> shown; // the report as the show step read it back, per call
    // The run calls show once its report is written; each call reads dados.txt at that moment, so
    // the size of shown counts how far runs got.
    engine::show_report_fn show = [this] { shown.push_back(read_file(dir / "dados.txt")); };
};

TEST_F(Runs, StationRunShowsItsReport)
{
    engine::run_station_estimate(state, "mapi_postos.pst", show);
    ASSERT_EQ(shown.size(), 1u);
    // The station run's report must match the expected file byte for byte, line ends included.
    EXPECT_EQ(shown[0], read_file(data_dir() / "expected" / "monthly_all.txt"));
}

TEST_F(Runs, PointRunAfterAFailedOneSucceeds)
{
    // The count says 3 but only two records follow, so the run must fail before showing anything.
    write_file(dir / "curto.dat", "3\r\n-45.2 -7.2 120 Um\r\n-35.8 -10.7 1200 Dois\r\n");
    EXPECT_THROW(engine::run_point_estimate(state, dir / "curto.dat", show), engine::data_error);
    EXPECT_TRUE(shown.empty());
    engine::run_point_estimate(state, dir / "pontos.dat", show);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Nome do posto2\r\n"), std::string::npos);
    // The failed file's records do not linger in state: after the good run the location count is
    // 2.
    EXPECT_EQ(state.locations.count, 2);
}

TEST_F(Runs, AFailingShowStepEndsTheRun)
{
    // A show step that throws must make the whole run throw the same error.
    EXPECT_THROW(
        engine::run_station_estimate(state, "mapi_postos.pst",
                                     [] { throw engine::data_error(engine::data_problem::unreadable, "read back"); }),
        engine::data_error);
}

struct bad_run_case
{
    const char* name;
    // The station file's whole text, written as mapi_postos.pst before the run.
    std::string station_file; // "-" for none
};

void PrintTo(const bad_run_case& c, std::ostream* os)
{
    *os << c.name;
}

class BadStationRun : public test_support::temp_dir_test, public testing::WithParamInterface<bad_run_case>
{
};

TEST_P(BadStationRun, FailsWithEveryFileClosed)
{
    const bad_run_case& c = GetParam();
    test_support::write_coefficients(dir, "mapi", 25);
    engine::read_coefficients(state, "mapi");
    if (c.station_file != "-") write_file(dir / "mapi_postos.pst", c.station_file);
    int shown = 0;
    // The descriptor count must be the same after the failure, so every file the run opened on its
    // way was closed.
    const int before = test_support::open_descriptor_count();
    EXPECT_THROW(engine::run_station_estimate(state, "mapi_postos.pst", [&] { ++shown; }), engine::data_error);
    EXPECT_EQ(test_support::open_descriptor_count(), before);
    EXPECT_EQ(shown, 0);
}

// Each text breaks one rule of the station file: a count the records do not reach, a count of 501
// above what is held, a word where a number belongs, a negative count and a count with decimals.
const bad_run_case bad_run_cases[] = {
    {"MissingFile", "-"},
    {"CountAboveRecords", "2\r\n-44 -5 10 1 21 Um\r\n"},
    {"CountAboveCapacity", "501\r\n-44 -5 10 1 21 Um\r\n"},
    {"TextWhereANumberBelongs", "1\r\n-44 -5 alto 1 21 Um\r\n"},
    {"NegativeCount", "-1\r\n"},
    {"CountWithDecimals", "1.5\r\n-44 -5 10 1 21 Um\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadStationRun, testing::ValuesIn(bad_run_cases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Runs, UnwritableReportFailsTheRun)
{
    // dados.txt as a folder cannot be created as a file, whoever runs the test.
    std::filesystem::create_directory(dir / "dados.txt");
    // Taken after the folder named dados.txt exists, so only descriptors the run opens are
    // counted.
    const int before = test_support::open_descriptor_count();
    EXPECT_THROW(engine::run_station_estimate(state, "mapi_postos.pst", show), engine::data_error);
    EXPECT_EQ(test_support::open_descriptor_count(), before);
    EXPECT_TRUE(shown.empty());
}

} // namespace
