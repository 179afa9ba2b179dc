// cli_warming_test.cpp: --aquecimento, the uniform warming scenario: every value of pontos, postos
// and serie is today's + C (C in either decimal form), a column says so, 0 is today's table byte
// for byte, and what is out of range or a report is refused.
#include <cmath>
#include <map>

#include "cli_test_support.h"

namespace {

using namespace cli_test;

// Three places, one in each area, as a spreadsheet writes them.
constexpr std::string_view places = "lon,lat,alt,nome\r\n"
                                    "-42.8,-5.1,72,Teresina\r\n"
                                    "-37.28,-7.02,250,Patos\r\n"
                                    "-40.5,-9.4,380,Petrolina\r\n";

// Splits only at commas, with no quote handling; the runs use --ponto, so decimal values hold no
// comma.
std::vector<std::vector<std::string>> table_of(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines_of(text)) rows.push_back(split(line, ','));
    return rows;
}

// A prefix match, so tmed_01 and tmax both count as value columns, while nome or aquecimento do
// not.
bool is_value_column(const std::string& name)
{
    return name.rfind("tmed", 0) == 0 || name.rfind("tmax", 0) == 0 || name.rfind("tmin", 0) == 0;
}

// typed is the text passed to --aquecimento; celsius is the value it must mean.
struct warming_case
{
    const char* typed;
    double celsius;
};

void PrintTo(const warming_case& c, std::ostream* os)
{
    *os << c.typed;
}

class CliWarming : public cli_fixture, public testing::WithParamInterface<warming_case>
{
};

// Each command's table with --aquecimento against today's: the same rows and columns but the
// "aquecimento" column before the values, every value today's + C to the cent.
TEST_P(CliWarming, EveryValueIsTodaysPlusC)
{
    const warming_case& c = GetParam();
    write_file(dir / "locais.csv", places);
    // Both forms of pontos and of serie, plus postos, so every command and both input styles get
    // the scenario.
    const std::vector<std::vector<std::string>> commands{
        {"pontos", "locais.csv"},  {"pontos", "locais.csv", "--so-estimativas", "--mes", "7"},
        {"postos", "--area", "1"}, {"serie", "--lon", "-37.5", "--lat", "-6", "--alt", "550", "--formato", "csv"},
        {"serie", "locais.csv"},
    };
    // args is copied for each command, so the options added below do not pile up from one command
    // to the next.
    for (std::vector<std::string> args : commands) {
        // --ponto keeps decimal points in both runs, so table_of's comma split and stod read every
        // value.
        args.push_back("--ponto");
        SCOPED_TRACE(args[0] + " " + args[1]);
        const run_result today = run(args);
        ASSERT_EQ(today.status, 0) << today.err;
        // The same arguments plus the scenario, so the two runs differ only in --aquecimento.
        args.insert(args.end(), {"--aquecimento", c.typed});
        const run_result warmer = run(args);
        ASSERT_EQ(warmer.status, 0) << warmer.err;
        // A scenario of 0 must leave the output untouched, without even the extra column, so it is
        // compared whole and the column checks are skipped.
        if (c.celsius == 0) {
            EXPECT_EQ(warmer.out, today.out); // byte for byte
            continue;
        }
        const auto before = table_of(today.out), after = table_of(warmer.out);
        ASSERT_EQ(after.size(), before.size());
        ASSERT_GT(before.size(), 1u);
        // The header: today's with "aquecimento" right before the first value.
        std::vector<std::string> header = before[0];
        // The new column goes right before the first value column; for example,
        // lon,lat,alt,nome,tmed_01 becomes lon,lat,alt,nome,aquecimento,tmed_01.
        const auto first_value = std::find_if(header.begin(), header.end(), is_value_column);
        ASSERT_NE(first_value, header.end());
        header.insert(first_value, "aquecimento");
        ASSERT_EQ(after[0], header);
        std::size_t values = 0;
        for (std::size_t row = 1; row < before.size(); ++row) {
            ASSERT_EQ(after[row].size(), header.size());
            // col walks the warmer row and today_col today's row; today_col does not move at the
            // aquecimento column, which keeps the two rows aligned.
            for (std::size_t col = 0, today_col = 0; col < header.size(); ++col) {
                if (header[col] == "aquecimento") {
                    // An exact comparison: every celsius in the cases is a whole or half number,
                    // which a double holds exactly.
                    EXPECT_EQ(std::stod(after[row][col]), c.celsius);
                    continue;
                }
                const std::string& was = before[row][today_col++];
                if (!is_value_column(header[col])) {
                    EXPECT_EQ(after[row][col], was) << header[col];
                    continue;
                }
                // 1e-9 allows only the rounding of the double sum; for example, 27.43 with a
                // scenario of 2.5 must print as 29.93.
                EXPECT_NEAR(std::stod(after[row][col]), std::stod(was) + c.celsius, 1e-9)
                    << header[col] << " row " << row;
                ++values;
            }
        }
        // At least one value per data row, so a table where no value column was matched cannot
        // pass.
        EXPECT_GE(values, before.size() - 1);
    }
}

// The tests are named by index, since typed texts such as "2,5" or "-2" are not valid test names.
INSTANTIATE_TEST_SUITE_P(Scenarios, CliWarming,
                         testing::Values(warming_case{"0", 0}, warming_case{"1", 1}, warming_case{"-2", -2},
                                         warming_case{"2,5", 2.5}, warming_case{"+3.5", 3.5}, warming_case{"10", 10}),
                         [](const auto& row) { return std::to_string(row.index); });

// The indices follow the warmer months; the GeoJSON says which scenario.
TEST_F(CliWarming, IndicesAndGeoJsonFollowTheScenario)
{
    write_file(dir / "locais.csv", places);
    const run_result today = run({"pontos", "locais.csv", "--indices", "--ponto"});
    const run_result warmer = run({"pontos", "locais.csv", "--indices", "--ponto", "--aquecimento", "2"});
    ASSERT_EQ(today.status, 0) << today.err;
    ASSERT_EQ(warmer.status, 0) << warmer.err;
    const auto before = table_of(today.out), after = table_of(warmer.out);
    const auto column = [](const std::vector<std::string>& header, const char* name) {
        return std::size_t(std::find(header.begin(), header.end(), name) - header.begin());
    };
    for (std::size_t row = 1; row < before.size(); ++row) {
        const double mean0 = std::stod(before[row][column(before[0], "media_anual")]);
        // The annual mean rises by the scenario's 2. The annual range, a difference of two values
        // that both rose by 2, must stay the same text.
        EXPECT_NEAR(std::stod(after[row][column(after[0], "media_anual")]), mean0 + 2, 0.0051);
        EXPECT_EQ(after[row][column(after[0], "amplitude_anual")], before[row][column(before[0], "amplitude_anual")]);
        // ETP and degree-days only have to rise, since the test sets no fixed amount for them.
        EXPECT_GT(std::stod(after[row][column(after[0], "etp_anual")]),
                  std::stod(before[row][column(before[0], "etp_anual")]));
        EXPECT_GT(std::stod(after[row][column(after[0], "graus_dia_anual")]),
                  std::stod(before[row][column(before[0], "graus_dia_anual")]));
    }
    // The decimal comma "1,5" is also accepted with geojson.
    const run_result json = run({"pontos", "locais.csv", "--formato", "geojson", "--aquecimento", "1,5"});
    ASSERT_EQ(json.status, 0) << json.err;
    // The property sits between alt_origem and the first monthly mean, printed with two decimals.
    EXPECT_NE(json.out.find("\"alt_origem\":\"informada\",\"aquecimento\":1.50,\"tmed_01\":"), std::string::npos)
        << json.out.substr(0, 600);
}

struct refused_case
{
    std::vector<std::string> args;
    const char* message;
};

// Every refusal here is a usage error: status 2, nothing on standard output, and the pointer to
// --help at the end.
TEST_F(CliWarming, WhatIsOutOfRangeOrAReportIsRefused)
{
    for (const refused_case& c : std::initializer_list<refused_case>{
             {{"pontos", "--aquecimento", "11"}, "--aquecimento: \"11\" fica fora de -5 a +10 °C"},
             {{"pontos", "--aquecimento", "-5,5"}, "--aquecimento: \"-5,5\" fica fora de -5 a +10 °C"},
             {{"pontos", "--aquecimento", "dois"}, "--aquecimento: \"dois\" não é um número de graus (como 2 ou 2,5)"},
             {{"pontos", "--formato", "relatorio", "--aquecimento", "1"},
              "o relatório é o do clima de hoje: --aquecimento vale para csv, tsv e geojson"},
             {{"postos", "--area", "1", "--formato", "relatorio", "--aquecimento", "2"},
              "o relatório é o do clima de hoje: --aquecimento vale para csv, tsv e geojson"},
             {{"serie", "--lon", "-37.5", "--lat", "-6", "--alt", "550", "--formato", "relatorio", "--aquecimento",
               "3"},
              "o relatório é o do clima de hoje: --aquecimento vale para csv, tsv e geojson"},
         }) {
        const run_result r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("ruzerur-cli: ") + c.message + " (veja ruzerur-cli --help)\n");
    }
    // A scenario of 0 is today's: the report takes it, byte for byte.
    const run_result report = run({"postos", "--area", "1", "--formato", "relatorio"});
    const run_result zero = run({"postos", "--area", "1", "--formato", "relatorio", "--aquecimento", "0"});
    ASSERT_EQ(zero.status, 0) << zero.err;
    // A scenario of 0 is the one scenario the report format accepts, as the report taken without
    // it shows.
    EXPECT_EQ(zero.out, report.out);
}

} // namespace
