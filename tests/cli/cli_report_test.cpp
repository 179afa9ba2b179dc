// cli_report_test.cpp: the report of ruzerur-cli is byte for byte the one the window runs write, and
// its tables hold the report's values.
#include <charconv>
#include <map>

#include "cli_test_support.h"
#include "engine/files/report_text.h"
#include "engine/model/coefficients.h"
#include "engine/reports/monthly_report.h"

namespace {

using namespace cli_test;

// The window's reports of the fixtures, from the engine's golden files or its runs.
struct report_case
{
    const char* name;
    std::vector<std::string> args;
    const char* golden; ///< file of tests/data/expected, or "" for the window's point run
    int month = 0;
};

void PrintTo(const report_case& c, std::ostream* os)
{
    *os << c.name;
}

class CliReport : public cli_fixture, public testing::WithParamInterface<report_case>
{
};

TEST_P(CliReport, IsTheWindowRunsReport)
{
    const report_case& c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--formato", "relatorio"});
    const run_result r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // A notice at most: the fixture's second point lies outside area 1.
    EXPECT_TRUE(r.err.empty() || r.err.rfind("ruzerur-cli: aviso: ", 0) == 0) << r.err;
    const std::string expected = *c.golden ? read_file(test_data_dir() / "expected" / c.golden)
                                           : window_point_report(test_data_dir() / "app" / "pontos.dat", c.month);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(r.out, expected);
}

const std::string point_file = std::string(TEST_DATA_DIR) + "/app/pontos.dat";

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CliReport,
    testing::Values(report_case{"StationsAllMonths", {"postos", "--area", "1"}, "monthly_all.txt"},
                    report_case{"StationsMarch", {"postos", "--area", "1", "--mes", "3"}, "monthly_march.txt"},
                    report_case{"Series",
                                {"serie", "--area", "1", "--lon", "-44.5", "--lat", "-4.5", "--alt", "100", "--nome",
                                 "Fazenda São João"},
                                "series.txt"},
                    report_case{"SeriesAreaFromThePlace",
                                {"serie", "--lon=-44.5", "--lat=-4.5", "--alt=100", "--nome=Fazenda São João"},
                                "series.txt"},
                    report_case{"PointsAllMonths", {"pontos", point_file, "--area", "1"}, "", 0},
                    report_case{"PointsMarch", {"pontos", point_file, "--area", "1", "--mes", "3"}, "", 3}),
    [](const auto& row) { return std::string(row.param.name); });

// Standard input is read when no file is named, or "-".
TEST_F(CliReport, StandardInputGivesTheSameReportAsTheFile)
{
    const std::string points = read_file(point_file);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"pontos", "--area", "1"}, std::vector<std::string>{"pontos", "-", "--area", "1"}}) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--formato", "relatorio"});
        const run_result r = run(all, points);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, window_point_report(point_file, 0));
    }
}

// More places than the window's lists take: the report's three sections list every place, in
// order, laid out by the same statements as the window's report.
TEST_F(CliReport, ManyPlacesAreListedInEachSection)
{
    constexpr int count = 1200;
    std::string table = "nome,lon,lat,alt\n";
    for (int i = 0; i < count; ++i)
        table += "Lugar " + std::to_string(i) + "," + std::to_string(-47.0 + i * 0.004) + "," +
                 std::to_string(-7.5 + i * 0.005) + "," + std::to_string(i % 200) + "\n";
    write_file(dir / "muitos.csv", table);
    const run_result r = run({"pontos", "muitos.csv", "--area", "1", "--formato", "relatorio"});
    ASSERT_EQ(r.status, 0) << r.err;

    const engine::model_by_month model = engine::arrange_by_month(engine::load_coefficients(data, "mapi"));
    std::string expected;
    engine::report_text out(expected);
    engine::print_monthly_head(out, 1);
    for (int kind = 1; kind <= 3; ++kind) {
        engine::print_section_heading(out, kind, 0);
        for (int i = 0; i < count; ++i) {
            const double lon = std::stod(std::to_string(-47.0 + i * 0.004)),
                         lat = std::stod(std::to_string(-7.5 + i * 0.005)), alt = i % 200;
            engine::print_location_line(out, 0, lon, lat, alt, engine::estimate_kind(model, kind, lon, lat, alt),
                                        "Lugar " + std::to_string(i));
        }
    }
    EXPECT_EQ(lines_of(r.out).size(), 3u + 3u * (count + 1));
    EXPECT_EQ(r.out, expected);
}

double number(std::string_view text, char decimal = '.')
{
    std::string copy(text);
    if (decimal != '.')
        for (char& c : copy)
            if (c == decimal) c = '.';
    double value = 0;
    const auto [end, ec] = std::from_chars(copy.data(), copy.data() + copy.size(), value);
    EXPECT_TRUE(ec == std::errc() && end == copy.data() + copy.size()) << "not a number: " << text;
    return value;
}

// Every value of the table is the value the report prints, in both table forms.
TEST_F(CliReport, TableValuesAreTheReportValues)
{
    for (const auto& [virgula, separator] : {std::pair{false, ','}, std::pair{true, ';'}}) {
        std::vector<std::string> args = {"postos", "--area", "1"};
        if (virgula) args.push_back("--virgula");
        const run_result table = run(args);
        const run_result report = run({"postos", "--area", "1", "--formato", "relatorio"});
        ASSERT_EQ(table.status, 0) << table.err;
        ASSERT_EQ(report.status, 0) << report.err;

        // The report: per station (by its order) the twelve values of each kind.
        const std::vector<std::string> lines = lines_of(report.out);
        std::vector<std::vector<std::string>> reported; // [kind * 3 + station] -> 15 fields
        for (const std::string& line : lines) {
            if (line.empty() || (line[0] != '-' && (line[0] < '0' || line[0] > '9'))) continue;
            std::vector<std::string> fields;
            std::size_t at = 0;
            while (fields.size() < 15) {
                at = line.find_first_not_of(' ', at);
                const std::size_t end = line.find(' ', at);
                fields.push_back(line.substr(at, end - at));
                at = end;
            }
            reported.push_back(fields);
        }
        const std::vector<std::string> rows = lines_of(table.out);
        ASSERT_EQ(rows.size(), 4u);
        ASSERT_EQ(reported.size(), 9u);
        for (std::size_t station = 0; station < 3; ++station) {
            const std::vector<std::string> cells = split(rows[station + 1], separator);
            ASSERT_EQ(cells.size(), 44u);
            EXPECT_EQ(cells[0], (std::vector<std::string>{"143025", "542000", "746000"}[station])) << "its code";
            // The table writes the coordinates as the station file does, the report to two decimals.
            for (std::size_t c = 0; c < 3; ++c)
                EXPECT_NEAR(number(cells[2 + c], virgula ? ',' : '.'), number(reported[station][c]), 0.005 + 1e-9);
            for (std::size_t kind = 0; kind < 3; ++kind)
                for (std::size_t m = 0; m < 12; ++m)
                    EXPECT_EQ(number(cells[7 + kind * 12 + m], virgula ? ',' : '.'),
                              number(reported[kind * 3 + station][3 + m]))
                        << "station " << station << " kind " << kind << " month " << m + 1;
        }
    }
}

} // namespace
