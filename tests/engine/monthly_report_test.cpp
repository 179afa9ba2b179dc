// Tests of the monthly report: golden files and the column positions of its lines.
#include "engine/reports/monthly_report.h"

#include <gtest/gtest.h>

#include "engine/model/coefficients.h"
#include "engine/model/locations.h"
#include "engine/text/text.h"
#include "test_support.h"

namespace {

using test_support::data_dir;
using test_support::read_file;

// Lines of a CR LF text, without their line ends.
std::vector<std::string> lines_of(const std::string& text)
{
    // Only lines ended by CR LF are returned, so any text after the last CR LF is dropped.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Column (in characters) where needle starts in line.
std::size_t column_of(const std::string& line, std::string_view needle)
{
    const auto at = line.find(needle);
    // Counts UTF-8 characters before the match, not bytes, so "ã" counts once. It gives npos when
    // the needle is absent.
    return at == std::string::npos ? std::string::npos : engine::utf8_length(std::string_view(line).substr(0, at));
}

class MonthlyReport : public test_support::temp_dir_test
{
protected:
    void SetUp() override
    {
        // The order matters: the base creates dir, the fixture app is loaded into it, the station
        // list is read, and the estimates the report prints are made last.
        temp_dir_test::SetUp();
        test_support::load_fixture_app(dir, state);
        engine::read_station_list(state, "mapi_postos.pst");
        engine::estimate_locations(state);
    }

    void expect_golden(const char* expected_name)
    {
        const std::string expected = read_file(data_dir() / "expected" / expected_name);
        const std::string actual = read_file(dir / "dados.txt");
        // first_difference points at where dados.txt first departs from the golden file.
        EXPECT_EQ(actual, expected) << test_support::first_difference(expected, actual);
    }
};

TEST_F(MonthlyReport, AllMonthsMatchesGoldenFile)
{
    engine::write_monthly_report(state);
    expect_golden("monthly_all.txt");
}

TEST_F(MonthlyReport, MarchMatchesGoldenFile)
{
    engine::select_month(state, 3);
    engine::write_monthly_report(state);
    expect_golden("monthly_march.txt");
}

TEST_F(MonthlyReport, AllMonthsLineColumns)
{
    engine::write_monthly_report(state);
    const auto lines = lines_of(read_file(dir / "dados.txt"));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(column_of(lines[3], "Mês: Todos"), 28u);
    const std::string& line = lines[4];       // first station of the mean section
    EXPECT_EQ(column_of(line, "  27."), 42u); // January: the picture's two spaces, then the digits
    EXPECT_EQ(column_of(line, "São Luís"), 210u);
    EXPECT_EQ(engine::utf8_length(line), 210u + engine::utf8_length("São Luís"));
    // December's item starts 14 columns after November's, at 196.
    EXPECT_EQ(line.substr(196, 2), "  ");
    EXPECT_NE(line[198], ' ');
    EXPECT_EQ(line.substr(203, 7), std::string(7, ' '));
}

TEST_F(MonthlyReport, SingleMonthLineColumns)
{
    engine::select_month(state, 3);
    engine::write_monthly_report(state);
    const auto lines = lines_of(read_file(dir / "dados.txt"));
    // The title is padded so that "Mês:" starts at column 28, as in the all-months report.
    EXPECT_EQ(lines[3], "Temperatura Média           Mês: marco");
    const std::string& line = lines[4];
    EXPECT_EQ(line.substr(42, 4), "  27");
    // In the single-month layout the bar is at 57 and the name at 70.
    EXPECT_EQ(column_of(line, "|"), 57u);
    EXPECT_EQ(column_of(line, "São Luís"), 70u);
}

TEST_F(MonthlyReport, EmptyListAndRunningTwice)
{
    engine::write_monthly_report(state);
    state.locations.count = 0;
    engine::select_month(state, 12);
    // The second run replaces dados.txt instead of appending. With no locations, only the header
    // and the three section titles for December remain.
    engine::write_monthly_report(state);
    EXPECT_EQ(read_file(dir / "dados.txt"), "Área 1: Maranhão e Piauí\r\n"
                                            "Sequencia: Longitude, Latitude, Altitude e Temperaturas (ºC)\r\n"
                                            "\r\n"
                                            "Temperatura Média           Mês: dezembro\r\n"
                                            "Temperatura Máxima          Mês: dezembro\r\n"
                                            "Temperatura Mínima          Mês: dezembro\r\n");
}

} // namespace
