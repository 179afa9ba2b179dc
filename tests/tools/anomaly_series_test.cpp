// Tests of the anomaly file made from a NOAA PSL index: re-centring, where the series starts and
// ends, damaged or incomplete index files, and the command a user runs on a newer download.
#include "tools/anomaly_series.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

#include "engine/core/app_state.h"
#include "engine/model/series.h"
#include "tool_test_support.h"
#include "tools/tool_error.h"

namespace {

using namespace data_tools;

// An index file in PSL's layout with value(year, month) = 0.01 (year - 2000) + 0.1 month; the
// last year holds last_month months, the rest marked missing.
std::string psl_text(int first_year, int last_year, int last_month, const std::string& gap = "",
                     const std::string& eol = "\n")
{
    // The header line holds the first and last year; for example, 2003 month 2 is written as
    // 0.01·3 + 0.1·2 = "0.23".
    std::string text = " " + std::to_string(first_year) + " " + std::to_string(last_year) + eol;
    for (int year = first_year; year <= last_year; ++year) {
        text += " " + std::to_string(year);
        for (int month = 1; month <= 12; ++month) {
            const std::string key = std::to_string(year) + "-" + std::to_string(month);
            // A gap is given as "year-month" with no zero padding, for example "1987-5"; the
            // months after last_month in the last year are written as missing too.
            const bool missing = (year == last_year && month > last_month) || key == gap;
            char value[32];
            std::snprintf(value, sizeof value, "%.2f", 0.01 * (year - 2000) + 0.1 * month);
            text += missing ? "   -99.99" : std::string("  ") + value;
        }
        text += eol;
    }
    // After the data comes the -99.99 missing-value line and then two name lines; the no_marker
    // case cuts the text from that marker line to the end.
    return text + "  -99.99" + eol + "  TSAa" + eol + "  NOAA/PSL" + eol;
}

class AnomalySeries : public tool_test::temp_dir_test
{
protected:
    // The file is both read and re-centred here, so a throw from either one reaches EXPECT_THROW.
    std::vector<anomaly_row> series_of(const std::string& text)
    {
        tool_test::write_file(dir / "index.data", text);
        return recentred_series(read_psl_index(dir / "index.data"));
    }
};

TEST_F(AnomalySeries, RecentredOnThe1991To2020MeansFrom1950ToTheLastMonthGiven)
{
    const auto rows = series_of(psl_text(1948, 2024, 8));
    // From 1950-1 to 2023-12 there are 74 × 12 rows, plus 8 months of 2024, which makes 896, the
    // count that opens the file text.
    ASSERT_EQ(rows.size(), 74U * 12 + 8);
    EXPECT_EQ(rows.front().year, 1950);
    EXPECT_EQ(rows.front().month, 1);
    EXPECT_EQ(rows.back().year, 2024);
    EXPECT_EQ(rows.back().month, 8);
    // The 1991-2020 mean of each month is 0.055 + 0.1 month, so only the year's part is left.
    for (const anomaly_row& r : rows)
        ASSERT_NEAR(r.anomaly, 0.01 * (r.year - 2000) - 0.055, 0.0005) << r.year << "-" << r.month;
    // For 1950 the anomaly is 0.01·(1950 − 2000) − 0.055 = −0.555, and the file's first line is
    // the row count.
    EXPECT_EQ(anomaly_file_text(rows).substr(0, 28), "896\r\n-0.555 1950 1\r\n-0.555 1");
}

TEST_F(AnomalySeries, AcceptsWidePaddingCrLfAndAFullLastYear)
{
    std::string text = psl_text(1950, 2025, 12, "", "\r\n");
    // Three spaces are inserted before each double space; stepping 5 skips past both the inserted
    // and the original spaces, so each gap is widened once.
    for (std::size_t at = 0; (at = text.find("  ", at)) != std::string::npos; at += 5) text.insert(at, "   ");
    const auto rows = series_of(text);
    ASSERT_EQ(rows.size(), 76U * 12);
    EXPECT_EQ(rows.back().month, 12);
}

TEST_F(AnomalySeries, RefusesIndexFilesItCannotTurnIntoAWholeSeries)
{
    EXPECT_THROW(series_of(psl_text(1948, 2024, 8, "1987-5")), tool_error) << "a month missing inside the series";
    EXPECT_THROW(series_of(psl_text(1948, 2024, 8, "2003-2")), tool_error) << "a base month missing";
    EXPECT_THROW(series_of(psl_text(1955, 2024, 8)), tool_error) << "no 1950";
    // A series that ends in 2018 cannot cover the 1991–2020 base period.
    EXPECT_THROW(series_of(psl_text(1948, 2018, 12)), tool_error) << "base period incomplete";
    // 1950 to 2116 is 167 full years, or 2004 rows, which is rejected; ending at 2116-8 gives 166
    // × 12 + 8 = 2000 rows, which is accepted.
    EXPECT_THROW(series_of(psl_text(1948, 2116, 12)), tool_error) << "2004 rows from 1950";
    EXPECT_EQ(series_of(psl_text(1948, 2116, 8)).size(), 2000U);
    std::string no_marker = psl_text(1948, 2024, 8);
    no_marker.erase(no_marker.find("  -99.99\n"));
    EXPECT_THROW(series_of(no_marker), tool_error);
    std::string wrong_year = psl_text(1948, 2024, 8);
    // The second 1960 row is now labelled 1961, so the year labels no longer count up by one.
    wrong_year.replace(wrong_year.find(" 1960 "), 6, " 1961 ");
    EXPECT_THROW(series_of(wrong_year), tool_error);
    std::string short_line = psl_text(1948, 2024, 8);
    // In 1970, month 3 is 0.01·(−30) + 0.3 = 0.00, the first value to match "  0."; erasing those
    // six characters leaves that row with eleven values.
    short_line.erase(short_line.find("  0.", short_line.find(" 1970 ")), 6);
    EXPECT_THROW(series_of(short_line), tool_error);
    EXPECT_THROW(read_psl_index(dir / "missing.data"), tool_error);
}

TEST_F(AnomalySeries, ProgramReadsTheWrittenFileBack)
{
    const auto rows = series_of(psl_text(1948, 2024, 8));
    tool_test::write_file(dir / engine::anomaly_file_name, anomaly_file_text(rows));
    engine::app_state state;
    engine::init_app_state(state, dir);
    engine::read_sst_series(state);
    ASSERT_EQ(state.anomalies.count, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The program's series arrays start at index 1, and the written text reads back to exactly
        // the same doubles.
        ASSERT_EQ(state.anomalies.anomaly[i + 1], rows[i].anomaly);
        ASSERT_EQ(state.anomalies.year[i + 1], rows[i].year);
        ASSERT_EQ(state.anomalies.month[i + 1], rows[i].month);
    }
}

// The command of the README: a user's newer download replaces the anomaly file, and a damaged
// one leaves it alone.
TEST_F(AnomalySeries, CommandUpdatesTheFileAndLeavesItAloneOnFailure)
{
    tool_test::write_file(dir / "tsa.data", psl_text(1948, 2025, 3));
    // The tool's output and errors go to out.txt, so a failed run can show them in the assertion
    // message.
    const std::string command = std::string(MAKE_ANOMALY_SERIES_EXE) + " " + (dir / "tsa.data").string() + " " +
                                dir.string() + " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << tool_test::read_file(dir / "out.txt");
    const std::string written = tool_test::read_file(dir / engine::anomaly_file_name);
    // 1950 to 2024 is 900 months, plus 3 months of 2025, which makes 903 rows.
    EXPECT_EQ(written.substr(0, 5), "903\r\n");
    EXPECT_NE(tool_test::read_file(dir / "out.txt").find("2025-3"), std::string::npos);

    // A gap at 2001-1 falls inside the base period, so the run must fail, name that month and
    // leave the earlier file byte for byte.
    tool_test::write_file(dir / "tsa.data", psl_text(1948, 2025, 3, "2001-1"));
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_NE(tool_test::read_file(dir / "out.txt").find("2001-1"), std::string::npos) << "the message names the month";
    EXPECT_EQ(tool_test::read_file(dir / engine::anomaly_file_name), written);
}

} // namespace
