// cli_usage_test.cpp: command lines ruzerur-cli cannot run (status 2), the series' range checks
// (status 1), and --help, --version and the manual page.
#include <algorithm>
#include <set>

#include "cli_test_support.h"

namespace {

using namespace cli_test;

// One command line that must be refused at parsing, with the name gtest gives its test.
struct usage_case
{
    const char* name;
    std::vector<std::string> args;
    // The test searches for this with find, so it only has to be a part of the message.
    const char* says; ///< part of the message
};

// gtest finds this by argument lookup and shows the case name in place of the raw bytes of its
// args.
void PrintTo(const usage_case& c, std::ostream* os)
{
    *os << c.name;
}

class CliUsage : public cli_fixture, public testing::WithParamInterface<usage_case>
{
};

TEST_P(CliUsage, IsRefusedWithStatusTwo)
{
    const usage_case& c = GetParam();
    // Every case gets one valid point on standard input, so a refusal can only come from the
    // command line.
    const run_result r = run(c.args, "1\r\n-44.28 -2.53 51 Um\r\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // rfind at position 0 checks only that the message begins with the program's prefix.
    EXPECT_EQ(r.err.rfind("ruzerur-cli: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // One line, as the README promises: what is wrong, and where to look.
    EXPECT_EQ(r.err.substr(r.err.size() - std::min<std::size_t>(r.err.size(), 27)), " (veja ruzerur-cli --help)\n")
        << r.err;
    // A single newline, together with the check above that it ends the text, means the message is
    // exactly one line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // ch >= 0 lets through bytes above 0x7F, which are negative where char is signed, so the UTF-8
    // accents in the messages pass; only ASCII control characters other than the newline fail.
    EXPECT_TRUE(std::none_of(r.err.begin(), r.err.end(), [](char ch) { return ch != '\n' && ch >= 0 && ch < 0x20; }))
        << "a control character reached the terminal: " << r.err;
}

// The last argument names each test after its case, because gtest test names may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, CliUsage,
    testing::Values(
        usage_case{"NoCommand", {}, "falta o comando"},
        usage_case{"UnknownCommand", {"estimar"}, "comando desconhecido: estimar"},
        usage_case{"UnknownOption", {"pontos", "--bogus"}, "opção desconhecida: --bogus"},
        usage_case{"MissingValue", {"pontos", "--mes"}, "--mes: falta o valor"},
        usage_case{"MonthOutOfRange", {"pontos", "--mes", "13"}, "--mes: \"13\""},
        usage_case{"AreaOutOfRange", {"pontos", "--area=4"}, "--area: \"4\""},
        // Once converted to int before the range check: undefined, which the sanitizer
        // build stops at.
        usage_case{"MonthOf1e10", {"pontos", "--mes", "1e10"}, "--mes: \"1e10\" não é um número inteiro"},
        usage_case{"MonthOf2To31", {"pontos", "--mes", "2147483648"}, "--mes: \"2147483648\""},
        usage_case{"MonthBelowAnyInt", {"pontos", "--mes", "-2147483649"}, "--mes: \"-2147483649\""},
        usage_case{"AreaOf1e10", {"pontos", "--area", "1e10"}, "--area: \"1e10\""},
        usage_case{"AreaOfMinus1e300", {"postos", "--area", "-1e300"}, "--area: \"-1e300\""},
        usage_case{"MonthWithAPlusAndAMinus", {"pontos", "--mes", "+-3"}, "--mes: \"+-3\""},
        usage_case{"SeriesWithAPlusAndAMinus",
                   {"serie", "--lon", "+-37.28", "--lat", "-6", "--alt", "550"},
                   "--lon: \"+-37.28\" não é um número"},
        // Once a line of its own in the report.
        usage_case{"NameWithALineBreak",
                   {"serie", "--lon", "-37.5", "--lat", "-6", "--alt", "550", "--nome", "Patos\r\nLinha falsa"},
                   "--nome: o nome tem um caractere de controle (\\r): \"Patos\\r\\nLinha falsa\""},
        usage_case{"NameOf1001Characters",
                   {"serie", "--lon", "-37.5", "--lat", "-6", "--alt", "550", "--nome", std::string(1001, 'n')},
                   "--nome: o nome tem mais de 1000 caracteres"},
        // An escape sequence typed is shown escaped, not sent to the terminal.
        usage_case{"EscapeSequenceInAnOption",
                   {"pontos", "--formato", "\x1b]0;x\x07\x1b[2J"},
                   "--formato: \"\\x1B]0;x\\x07\\x1B[2J\" não é relatorio"},
        usage_case{"UnknownFormat", {"pontos", "--formato", "xml"}, "--formato: \"xml\""},
        usage_case{"ValueOnAFlag", {"pontos", "--virgula=sim"}, "--virgula não leva valor"},
        usage_case{"EmptyOutputName", {"pontos", "--saida="}, "--saida: falta o nome"},
        usage_case{"TwoFiles", {"pontos", "a.csv", "b.csv"}, "pontos lê um arquivo só"},
        usage_case{"StationsWithoutArea", {"postos"}, "postos precisa de --area"},
        usage_case{"StationsWithAFile", {"postos", "--area", "1", "x.csv"}, "postos não lê arquivo"},
        usage_case{"SeriesWithoutAltitude", {"serie", "--lon", "-44.5", "--lat", "-4.5"}, "--alt"},
        usage_case{"SeriesWithLetters",
                   {"serie", "--lon", "abc", "--lat", "-4.5", "--alt", "1"},
                   "--lon: \"abc\" não é um número"},
        usage_case{"SeriesWithDecimalComma",
                   {"serie", "--lon", "-44,5", "--lat", "-4.5", "--alt", "1"},
                   "use o ponto decimal"},
        usage_case{"MonthForTheSeries",
                   {"serie", "--lon=-44.5", "--lat=-4.5", "--alt=1", "--mes=3"},
                   "a opção --mes não vale para serie"},
        usage_case{"PlaceOptionForPoints", {"pontos", "--lon", "-44.5"}, "a opção --lon não vale para pontos"},
        usage_case{"DecimalCommaInTheReport",
                   {"pontos", "--virgula", "--formato", "relatorio"},
                   "--virgula vale para os formatos csv e tsv"},
        usage_case{"DecimalPointInTheGeoJson",
                   {"pontos", "--ponto", "--formato", "geojson"},
                   "--ponto vale para os formatos csv e tsv"},
        usage_case{"BothDecimalMarks", {"pontos", "--virgula", "--ponto"}, "--virgula e --ponto não valem juntas"}),
    [](const auto& row) { return std::string(row.param.name); });

// The series window's range checks, with the area given or taken from the place.
struct range_case
{
    const char* name;
    std::vector<std::string> args;
    // The whole message after "ruzerur-cli: ", compared exactly; unlike usage errors, it carries
    // no pointer to --help.
    const char* message;
};

void PrintTo(const range_case& c, std::ostream* os)
{
    *os << c.name;
}

class CliSeriesRange : public cli_fixture, public testing::WithParamInterface<range_case>
{
};

// These command lines parse; the refusal comes later, with status 1, while CliUsage's parsing
// errors give status 2.
TEST_P(CliSeriesRange, IsCheckedAsTheSeriesWindowChecksIt)
{
    const range_case& c = GetParam();
    std::vector<std::string> args = {"serie"};
    // "serie" goes first, so the cases list only the options.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const run_result r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("ruzerur-cli: ") + c.message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, CliSeriesRange,
    testing::Values(
        range_case{"LongitudePastTheEnd",
                   {"--area", "1", "--lon", "-40.99", "--lat", "-4.5", "--alt", "100"},
                   "--lon -40.99: longitude fora da faixa da área 1 (48º - 41º W)"},
        range_case{"LongitudeBeforeLatitude",
                   {"--area", "1", "--lon", "-50", "--lat", "-9", "--alt", "100"},
                   "--lon -50: longitude fora da faixa da área 1 (48º - 41º W)"},
        range_case{"AltitudeOfTheAreaFromThePlace",
                   {"--lon", "-38.54", "--lat", "-3.72", "--alt", "1100.5"},
                   "--alt 1100.5: altitude fora da faixa da área 2 (0 - 1100 m)"},
        range_case{"PlaceOutsideTheStates",
                   {"--lon", "-48.33", "--lat", "-10.18", "--alt", "200"},
                   "--lon, --lat: o local (-48.33, -10.18) fica fora dos nove estados das áreas; escolha a área com "
                   "--area para estimá-lo assim mesmo"}),
    [](const auto& row) { return std::string(row.param.name); });

// -41 is the eastern end that LongitudePastTheEnd names for area 1, so a place right on the end is
// estimated and not refused.
TEST_F(CliSeriesRange, EndsOfTheRangeAreAccepted)
{
    const run_result r = run({"serie", "--area", "1", "--lon", "-41", "--lat", "-8", "--alt", "0"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_of(r.out).front(), "ano,mes,tmed,tmax,tmin");
    EXPECT_EQ(lines_of(r.out).size(), 4u); // the fixture's three anomaly rows
}

TEST_F(CliUsage, HelpAndVersion)
{
    // Either spelling after a command prints that command's usage on standard output with status
    // 0, and writes nothing to standard error.
    for (const char* help : {"--help", "-h"}) {
        const run_result r = run({"pontos", help});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.rfind("Uso: ruzerur-cli pontos", 0), 0u);
        EXPECT_EQ(r.err, "");
    }
    const run_result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // RUZERUR_VERSION is joined to the literal at compile time, so the output must match the
    // version the test was built with.
    EXPECT_EQ(version.out, "ruzerur-cli " RUZERUR_VERSION "\n");
}

// Every long option --help names is in the manual page (where roff writes "-" as "\-").
TEST_F(CliUsage, ManualPageDescribesEveryOptionOfTheHelp)
{
    const run_result r = run({"--help"});
    ASSERT_EQ(r.status, 0);
    const std::string manual = read_file(MANUAL_PAGE);
    ASSERT_FALSE(manual.empty());
    std::set<std::string> options; // every "--" and the letters after it
    // The scan stops at the first character that is not a lowercase letter. So "--so-estimativas"
    // is recorded as "--so" and "--help" as "--help", and a bare "--" is skipped; "\-\-so" still
    // matches the full option in the manual.
    for (std::size_t at = 0; (at = r.out.find("--", at)) != std::string::npos;) {
        std::size_t end = at + 2;
        while (end < r.out.size() && r.out[end] >= 'a' && r.out[end] <= 'z') ++end;
        if (end > at + 2) options.insert(r.out.substr(at, end - at));
        at = end;
    }
    // A floor of 11 names keeps a scan that finds too little from passing the manual check with
    // nothing to check.
    EXPECT_GE(options.size(), 11u);
    for (const std::string& option : options)
        EXPECT_NE(manual.find("\\-\\-" + option.substr(2)), std::string::npos) << option << " is not in the manual";
    // .B is the roff bold macro; each command must appear set in bold.
    for (const char* command : {"pontos", "postos", "serie"})
        EXPECT_NE(manual.find(std::string(".B ") + command), std::string::npos) << command;
}

} // namespace
