// Tests of the tables of estimates: header, rows, quoting, number forms, and the series table.
#include "engine/reports/estimate_csv.h"

#include <gtest/gtest.h>

#include "engine/model/series.h"
#include "test_support.h"

namespace {

// Estimates whose value tells kind and month: 20 + kind + month / 100, and one near zero.
engine::place_estimates sample_values()
{
    // The braces zero every entry, so index 0 of kind and month, which the loops skip, stays 0.
    engine::place_estimates values{};
    for (std::size_t kind = 1; kind <= 3; ++kind)
        for (std::size_t month = 1; month <= 12; ++month)
            values[kind][month] = 20.0 + static_cast<double>(kind) + static_cast<double>(month) / 100;
    // Rounds to 0 at two decimals; the rows expect "0.00" with no minus sign.
    values[3][3] = -0.004;
    return values;
}

TEST(EstimateCsv, HeaderNamesEveryMonthOrTheChosenOne)
{
    std::string all, march, semicolons;
    // Month 0 asks for the columns of all twelve months; any other month gives its three columns
    // only.
    engine::append_csv_header(all, 0, engine::comma_csv);
    engine::append_csv_header(march, 3, engine::tab_separated);
    engine::append_csv_header(semicolons, 12, engine::semicolon_csv);
    EXPECT_EQ(all.substr(0, 40), "nome,lon,lat,alt,area,uf,tmed_01,tmed_02");
    EXPECT_NE(all.find(",tmed_12,tmax_01,"), std::string::npos);
    // Thirty-six value columns, twelve of each kind in the order tmed, tmax, tmin, then the
    // warning, and every line ends in CR LF.
    EXPECT_EQ(all.substr(all.size() - 24), ",tmin_11,tmin_12,aviso\r\n");
    EXPECT_EQ(march, "nome\tlon\tlat\talt\tarea\tuf\ttmed_03\ttmax_03\ttmin_03\taviso\r\n");
    // The semicolon style starts the table with the UTF-8 byte order mark EF BB BF; the tab style
    // gets none.
    EXPECT_EQ(semicolons, "\xEF\xBB\xBFnome;lon;lat;alt;area;uf;tmed_12;tmax_12;tmin_12;aviso\r\n");
}

struct row_case
{
    const char* name;
    const char* place_name;
    double lon;
    engine::csv_style style;
    const char* expected;
};

// googletest calls this to print a parameter, so a failure names the case rather than dumping its
// bytes.
void PrintTo(const row_case& c, std::ostream* os)
{
    *os << c.name;
}

class CsvRow : public testing::TestWithParam<row_case>
{
};

TEST_P(CsvRow, IsWrittenAsExpected)
{
    const row_case& c = GetParam();
    const engine::place_estimates values = sample_values();
    std::string row;
    // Latitude -7.2, altitude 120, area 1, state "MA", the sample estimates and a warning holding
    // a comma; month 3 picks 21.03, 22.03 and the -0.004 written as 0.00.
    engine::append_csv_row(row, {c.place_name, c.lon, -7.2, 120, 1, "MA", &values, "aviso, com vírgula"}, 3, c.style);
    EXPECT_EQ(row, c.expected);
}

// -45.125 is exact in binary, a true tie, and comes out as -45.12; only the comma style quotes
// fields holding a comma, quote or line end, while the semicolon style writes a decimal comma and
// the tab style leaves text as it is.
const row_case row_cases[] = {
    {"Plain", "Balsas", -45.2, engine::comma_csv,
     "Balsas,-45.20,-7.20,120.00,1,MA,21.03,22.03,0.00,\"aviso, com vírgula\"\r\n"},
    {"RoundsAsTheReports", "Balsas", -45.125, engine::comma_csv,
     "Balsas,-45.12,-7.20,120.00,1,MA,21.03,22.03,0.00,\"aviso, com vírgula\"\r\n"},
    {"CommaInTheNameIsQuoted", "Lagoa, MA", -45.2, engine::comma_csv,
     "\"Lagoa, MA\",-45.20,-7.20,120.00,1,MA,21.03,22.03,0.00,\"aviso, com vírgula\"\r\n"},
    {"QuotesAreDoubled", "Lagoa \"Azul\"", -45.2, engine::comma_csv,
     "\"Lagoa \"\"Azul\"\"\",-45.20,-7.20,120.00,1,MA,21.03,22.03,0.00,\"aviso, com vírgula\"\r\n"},
    {"LineEndInTheNameIsQuoted", "Um\nDois", -45.2, engine::comma_csv,
     "\"Um\nDois\",-45.20,-7.20,120.00,1,MA,21.03,22.03,0.00,\"aviso, com vírgula\"\r\n"},
    {"DecimalCommaWithSemicolons", "Lagoa, MA", -45.2, engine::semicolon_csv,
     "Lagoa, MA;-45,20;-7,20;120,00;1;MA;21,03;22,03;0,00;aviso, com vírgula\r\n"},
    {"Tabs", "Lagoa, MA", -45.2, engine::tab_separated,
     "Lagoa, MA\t-45.20\t-7.20\t120.00\t1\tMA\t21.03\t22.03\t0.00\taviso, com vírgula\r\n"},
};

// The generator uses each case's name as the test's suffix, so names must stay unique and fit
// googletest's rules.
INSTANTIATE_TEST_SUITE_P(Cases, CsvRow, testing::ValuesIn(row_cases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(EstimateCsv, AllMonthsRowHoldsThirtySixValuesInKindOrder)
{
    const engine::place_estimates values = sample_values();
    std::string row;
    // An empty state gives an empty field, and an empty warning leaves the row ending in a comma
    // before CR LF.
    engine::append_csv_row(row, {"P", -40, -5, 10, 2, "", &values, ""}, 0, engine::comma_csv);
    EXPECT_EQ(row.substr(0, 47), "P,-40.00,-5.00,10.00,2,,21.01,21.02,21.03,21.04");
    EXPECT_NE(row.find(",21.12,22.01,"), std::string::npos);
    EXPECT_EQ(row.substr(row.size() - 15), ",23.11,23.12,\r\n");
}

// The series table holds the rows and values of the series report.
TEST(EstimateCsv, SeriesTableHoldsTheSeriesReportsValues)
{
    const auto dir = test_files::fresh_dir_for_current_test("ruzerur_tests");
    engine::app_state state;
    engine::init_app_state(state, dir);
    test_support::load_fixture_app(dir, state);
    // Longitude, latitude and altitude go in as text; the show callback does nothing here.
    engine::run_series_estimate(state, "-44.5", "-4.5", "100", "Fazenda São João", [] {});
    EXPECT_EQ(engine::series_csv(state, engine::comma_csv), "ano,mes,tmed,tmax,tmin\r\n"
                                                            "1950,1,27.39,33.00,22.28\r\n"
                                                            "1950,2,26.89,32.50,21.78\r\n"
                                                            "2024,12,30.77,36.38,25.66\r\n");
    // 53 characters are the 3 bytes of the byte order mark, the 24 of the header line and the 26
    // of the first row.
    EXPECT_EQ(engine::series_csv(state, engine::semicolon_csv).substr(0, 53),
              "\xEF\xBB\xBF"
              "ano;mes;tmed;tmax;tmin\r\n1950;1;27,39;33,00;22,28\r\n");
    std::filesystem::remove_all(dir);
}

// Without the state outlines a run's table has no states, and warns only about the limits.
TEST(EstimateCsv, RunWithoutOutlinesWarnsOnlyAboutTheLimits)
{
    engine::monthly_run_estimates run;
    run.area = 1;
    run.month = 1;
    run.places.push_back({"Dentro", -44.28, -2.53, 51, sample_values()});
    run.places.push_back({"Fora", -35.8, -10.7, 1200, sample_values()});
    // The second place's warning comes from its coordinates alone, since no outlines are given.
    const std::string table = engine::monthly_run_csv(run, nullptr, engine::comma_csv);
    EXPECT_EQ(table, "nome,lon,lat,alt,area,uf,tmed_01,tmax_01,tmin_01,aviso\r\n"
                     "Dentro,-44.28,-2.53,51.00,1,,21.01,22.01,23.01,\r\n"
                     "Fora,-35.80,-10.70,1200.00,1,,21.01,22.01,23.01,fora dos limites de coordenadas da área\r\n");
}

} // namespace
