// cli_input_test.cpp: the inputs ruzerur-cli reads (point files, CSV and TSV tables in their
// variants), the area it chooses for each place, and its output file.
#include "cli_test_support.h"

namespace {

using namespace cli_test;

// Two places of the fixture's area 1 (São Luís, Teresina), a third with accents in its name.
const std::string canonical = "3\r\n"
                              "-44.2833 -2.5333 51 São Luís\r\n"
                              "-42.8019 -5.035 74 Teresina\r\n"
                              "-45.9333 -7.5333 170 Lagoa \"Azul\", MA\r\n";

struct input_case
{
    const char* name;
    std::string input; ///< the same three places in another form
};

void PrintTo(const input_case& c, std::ostream* os)
{
    *os << c.name;
}

class CliInput : public cli_fixture, public testing::WithParamInterface<input_case>
{
};

// Each form of the same places gives the same places as the program's own point file: the same
// report, which prints their numbers whatever way they were written.
TEST_P(CliInput, GivesTheSamePlacesAsThePointFile)
{
    const run_result expected = run({"pontos", "--area", "1", "--formato", "relatorio"}, canonical);
    ASSERT_EQ(expected.status, 0) << expected.err;
    write_file(dir / "entrada", GetParam().input);
    const run_result r = run({"pontos", "entrada", "--area", "1", "--formato", "relatorio"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected.out);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CliInput,
    testing::Values(input_case{"CsvWithHeader", "nome,lon,lat,alt\n"
                                                "São Luís,-44.2833,-2.5333,51\n"
                                                "Teresina,-42.8019,-5.035,74\n"
                                                "\"Lagoa \"\"Azul\"\", MA\",-45.9333,-7.5333,170\n"},
                    input_case{"LongNamesOtherOrderExtraColumnsCrLf",
                               "Altitude,LATITUDE,codigo,Name,longitude\r\n"
                               "51,-2.5333,1,São Luís,-44.2833\r\n"
                               "74,-5.035,2,Teresina,-42.8019\r\n"
                               "170,-7.5333,3,\"Lagoa \"\"Azul\"\", MA\",-45.9333\r\n"},
                    input_case{"SemicolonsAndDecimalCommas", "\xEF\xBB\xBFnome;lon;lat;alt\r\n"
                                                             "São Luís;-44,2833;-2,5333;51\r\n"
                                                             "Teresina;-42,8019;-5,035;74,0\r\n"
                                                             "Lagoa \"Azul\", MA;-45,9333;-7,5333;170\r\n"},
                    input_case{"TabsAndBlankLines", "lon\tlat\talt\tnome\n\n"
                                                    "-44.2833\t-2.5333\t51\tSão Luís\n"
                                                    "-42.8019\t-5.035\t74\tTeresina\n\n"
                                                    "-45.9333\t-7.5333\t170\tLagoa \"Azul\", MA\n"},
                    input_case{"Latin1", "nome,lon,lat,alt\r\n"
                                         "S\xE3o Lu\xEDs,-44.2833,-2.5333,51\r\n"
                                         "Teresina,-42.8019,-5.035,74\r\n"
                                         "\"Lagoa \"\"Azul\"\", MA\",-45.9333,-7.5333,170\r\n"},
                    input_case{"PointFileLatin1CrLineEndsNoFinalLineEnd",
                               "      03\r"
                               "  -44.2833  -2.5333    51   S\xE3o Lu\xEDs   \r"
                               "-42.8019 -5.035 74 Teresina\r"
                               "-45.9333 -7.5333 170 Lagoa \"Azul\", MA"},
                    input_case{"PointFileRecordOverTwoLinesAndPlacesPastTheCount",
                               "3\n-44.2833 -2.5333\n51 São Luís\n-42.8019 -5.035 74 Teresina\n"
                               "-45.9333 -7.5333 170 Lagoa \"Azul\", MA\n-40 -5 10 not read\n"},
                    // RFC 4180 lets a quoted field hold line breaks: once refused as quotes left open.
                    input_case{"QuotedFieldOverSeveralLines",
                               "nome,lon,lat,alt,nota\r\n"
                               "São Luís,-44.2833,-2.5333,51,\"um\r\n\r\ndois, \"\"três\"\"\"\r\n"
                               "Teresina,-42.8019,-5.035,74,\"\"\r\n"
                               "\"Lagoa \"\"Azul\"\", MA\",-45.9333,-7.5333,170,\"a\nb\"\n"},
                    // A decimal comma is read as the point is, however many digits: once refused
                    // past 63 characters.
                    input_case{"DecimalCommasOfManyDigits",
                               "nome;lon;lat;alt\r\n"
                               "São Luís;-44,28330000000000000000000000000000000000000000000000000000000000000000;"
                               "-2,5333;51\r\n"
                               "Teresina;-42,8019;-5,035;74,00000000000000000000000000000000000000000000000000000000000\r\n"
                               "Lagoa \"Azul\", MA;-45,9333;-7,5333;170\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CliInput, TableHoldsTheColumnsAndQuotesWhereNeeded)
{
    // A point file's columns are its four items, as written.
    const run_result r = run({"pontos", "--area", "1", "--mes", "3"}, canonical);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "lon,lat,alt,nome,area,uf,alt_usada,alt_origem,tmed_03,tmax_03,tmin_03,aviso");
    EXPECT_EQ(lines[1].rfind("-44.2833,-2.5333,51,São Luís,1,MA,51,informada,27.82,33.44,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[3].rfind("-45.9333,-7.5333,170,\"Lagoa \"\"Azul\"\", MA\",1,MA,", 0), 0u) << lines[3];

    const run_result semicolons = run({"pontos", "--area", "1", "--virgula", "--so-estimativas"}, canonical);
    ASSERT_EQ(semicolons.status, 0) << semicolons.err;
    EXPECT_EQ(semicolons.out.rfind("\xEF\xBB\xBFnome;lon;lat;alt;area;uf;alt_origem;tmed_01;", 0), 0u);
    // The coordinates in the table's form, with its decimal comma: once "-45.9333", which a
    // spreadsheet in Portuguese reads as text, or as -459333.
    EXPECT_NE(semicolons.out.find("\r\n\"Lagoa \"\"Azul\"\", MA\";-45,9333;-7,5333;170;1;MA;informada;"),
              std::string::npos);
    EXPECT_NE(semicolons.out.find("\r\nSão Luís;-44,2833;-2,5333;51;1;MA;informada;"), std::string::npos);

    const run_result tabs = run({"pontos", "--area", "1", "--formato", "tsv", "--so-estimativas"}, canonical);
    ASSERT_EQ(tabs.status, 0) << tabs.err;
    EXPECT_EQ(tabs.out.rfind("nome\tlon\tlat\talt\tarea\tuf\talt_origem\t", 0), 0u);
}

// With --area auto (the default) each place takes the area of its state; the outlines are
// simplified, so a place a few hundred metres outside its state is still taken for it.
struct area_case
{
    const char* name;
    double lon, lat;
    const char* area_and_uf; ///< "area,uf"
};

void PrintTo(const area_case& c, std::ostream* os)
{
    *os << c.name;
}

class CliAutoArea : public cli_fixture, public testing::WithParamInterface<area_case>
{
};

TEST_P(CliAutoArea, TakesTheAreaOfThePlacesState)
{
    const area_case& c = GetParam();
    const std::string input = "lon,lat,alt\n" + std::to_string(c.lon) + "," + std::to_string(c.lat) + ",300\n";
    const run_result r = run({"pontos"}, input);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> fields = split(lines_of(r.out).at(1), ',');
    EXPECT_EQ(fields.at(3) + "," + fields.at(4), c.area_and_uf);
}

INSTANTIATE_TEST_SUITE_P(
    NearBorders, CliAutoArea,
    testing::Values(
        // Twin towns on either side of the São Francisco, area 2 to the north, area 3 to the south.
        area_case{"PetrolinaPernambuco", -40.5008, -9.3891, "2,PE"},
        area_case{"JuazeiroBahia", -40.5050, -9.4300, "3,BA"},
        // Either side of the Parnaíba, both area 1.
        area_case{"TeresinaPiaui", -42.8019, -5.0920, "1,PI"}, area_case{"TimonMaranhao", -42.8366, -5.0940, "1,MA"},
        // Piauí and Ceará on the Ibiapaba: areas 1 and 2.
        area_case{"PiripiriPiaui", -41.7769, -4.2728, "1,PI"}, area_case{"TiangaCeara", -40.9917, -3.7322, "2,CE"},
        // Pernambuco and Alagoas: areas 2 and 3.
        area_case{"GaranhunsPernambuco", -36.4966, -8.8829, "2,PE"},
        area_case{"PalmeiraDosIndiosAlagoas", -36.6328, -9.4057, "3,AL"},
        // Salvador's seat on the coast lies just outside the simplified outline.
        area_case{"SalvadorOnTheCoast", -38.48806, -13.01477, "3,BA"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CliAutoArea, APlaceOutsideTheNineStatesNeedsAnArea)
{
    const std::string input = "lon,lat,alt,nome\n-44.28,-2.53,51,São Luís\n-48.33,-10.18,230,Palmas\n";
    const std::string why = "o local (-48.33, -10.18) fica fora dos nove estados das áreas; escolha a área com --area "
                            "para estimá-lo assim mesmo";
    const run_result strict = run({"pontos", "-", "--estrito"}, input);
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.err, "ruzerur-cli: (entrada padrão):3: " + why + "\n");

    // Without --estrito the place gets its row, empty, with the reason; the run goes on and succeeds.
    const run_result r = run({"pontos", "-", "--mes", "1"}, input);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_of(r.out).at(2), "-48.33,-10.18,230,Palmas,,,,,,,,\"" + why + "\"");
    EXPECT_EQ(r.err, "ruzerur-cli: aviso: 1 de 2 locais sem estimativa; linha 3 (a coluna aviso diz por quê)\n");

    // With an area given it is estimated with that area, and the table says why to doubt it.
    const run_result given = run({"pontos", "--area", "1"}, input);
    ASSERT_EQ(given.status, 0) << given.err;
    const std::vector<std::string> rows = lines_of(given.out);
    EXPECT_EQ(split(rows.at(1), ',').back(), "");
    EXPECT_EQ(split(rows.at(2), ',').at(5), "TO");
    EXPECT_EQ(split(rows.at(2), ',').at(4), "1");
    EXPECT_EQ(split(rows.at(2), ',').back(), "fora dos limites de coordenadas e dos estados da área");
}

TEST_F(CliAutoArea, TheReportTakesTheFirstPlacesAreaForAll)
{
    const run_result one_area =
        run({"pontos", "--formato", "relatorio"}, "lon,lat,alt\n-44.28,-2.53,51\n-42.8,-5.09,74\n");
    ASSERT_EQ(one_area.status, 0) << one_area.err;
    EXPECT_EQ(one_area.out.substr(0, one_area.out.find("\r\n")), "Área 1: Maranhão e Piauí");

    const std::string two = "lon,lat,alt\n-44.28,-2.53,51\n-38.54,-3.72,20\n";
    // The place of the other area is left out of the report, and said so.
    const run_result left_out = run({"pontos", "--formato", "relatorio"}, two);
    ASSERT_EQ(left_out.status, 0) << left_out.err;
    EXPECT_EQ(left_out.out.substr(0, left_out.out.find("\r\n")), "Área 1: Maranhão e Piauí");
    EXPECT_NE(left_out.out.find("-44.28"), std::string::npos);
    EXPECT_EQ(left_out.out.find("-38.54"), std::string::npos);
    EXPECT_EQ(left_out.err, "ruzerur-cli: aviso: 1 de 2 locais sem estimativa; linha 3 (fora do relatório; a coluna "
                            "aviso do formato csv diz por quê)\n");

    const run_result two_areas = run({"pontos", "--formato", "relatorio", "--saida", "r.txt", "--estrito"}, two);
    EXPECT_EQ(two_areas.status, 1);
    EXPECT_NE(two_areas.err.find("(entrada padrão):3: local da área 2 (CE), mas o relatório é da área 1"),
              std::string::npos)
        << two_areas.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "r.txt"));
}

// --saida: the file appears whole when the run succeeds, and only then.
TEST_F(CliInput, OutputFileAppearsOnlyWhole)
{
    write_file(dir / "old.csv", "old");
    const run_result ok = run({"pontos", "--area", "1", "--saida", "old.csv"}, canonical);
    ASSERT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.out, "");
    EXPECT_EQ(read_file(dir / "old.csv"), run({"pontos", "--area", "1"}, canonical).out);

    write_file(dir / "old.csv", "old");
    const run_result failed = run({"pontos", "--area", "1", "--saida", "old.csv"}, canonical + "oops\r\n");
    EXPECT_EQ(failed.status, 0) << "lines past the count are not read";
    const run_result broken = run({"pontos", "--area", "1", "--saida", "old.csv", "--estrito"},
                                  "4\r\n" + canonical.substr(3) + "-40 x 1 Um\r\n");
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, "ruzerur-cli: (entrada padrão):5: esperava a latitude, encontrado \"x 1 Um\"\n");
    EXPECT_NE(read_file(dir / "old.csv"), "old") << "the successful run before wrote it";
    write_file(dir / "old.csv", "old");
    EXPECT_EQ(run({"pontos", "--area", "1", "--saida", "old.csv"}, "2\r\n-40 -5 1 Um\r\n").status, 1)
        << "the count promises more places than the file holds";
    EXPECT_EQ(read_file(dir / "old.csv"), "old");

    // No temporary file is left behind, and a folder is not overwritten.
    std::filesystem::create_directory(dir / "pasta");
    const run_result folder = run({"pontos", "--area", "1", "--saida", "pasta"}, canonical);
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.err, "ruzerur-cli: pasta: é uma pasta\n");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"bin", "old.csv", "pasta"}));
}

struct refused_case
{
    const char* name;
    std::string input;
    std::string says; ///< the whole message after "ruzerur-cli: (entrada padrão):"
};

void PrintTo(const refused_case& c, std::ostream* os)
{
    *os << c.name;
}

class CliRefusedInput : public cli_fixture, public testing::WithParamInterface<refused_case>
{
};

// Inputs the reader refuses, each with its line and why, in a line of its own on the terminal.
TEST_P(CliRefusedInput, IsNamedByItsLineAndShownEscaped)
{
    const refused_case& c = GetParam();
    const run_result r = run({"pontos", "--area", "1", "--estrito"}, c.input);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ruzerur-cli: (entrada padrão):" + c.says + "\n");
}

// A row a megabyte long in a column nobody reads.
std::string long_row()
{
    return "-44.28,-2.53,51," + std::string(1'200'000, 'x') + "\r\n";
}

std::string rows(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += "-44.28,-2.53,51,x\r\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CliRefusedInput,
    testing::Values(
        // Once read as -44.28, one sign taken off and the other kept.
        refused_case{"PlusAndMinusInATable", "lon,lat,alt\r\n+-44.28,-2.53,51\r\n",
                     "2: a longitude não é um número: \"+-44.28\""},
        // In the program's point file an item that begins with a plus is no number at all.
        refused_case{"PlusAndMinusInAPointFile", "1\r\n-44.28 -+2.53 51 Um\r\n",
                     "2: a latitude não é um número: \"-+2.53\""},
        refused_case{"PlusInAPointFile", "1\r\n-44.28 +-2.53 51 Um\r\n",
                     "2: esperava a latitude, encontrado \"+-2.53 51 Um\""},
        refused_case{"PlusAndMinusWithADecimalComma", "lon;lat;alt\r\n-44,28;-+2,53;51\r\n",
                     "2: a latitude não é um número: \"-+2,53\""},
        // Once a line of its own in a report.
        refused_case{"LineBreakInAQuotedName", "lon,lat,alt,nome\r\n-44.28,-2.53,51,\"Patos\r\nLinha falsa\"\r\n",
                     "3: o nome tem um caractere de controle (\\n): \"Patos\\nLinha falsa\""},
        refused_case{"EscapeSequenceInAName", "1\r\n-44.28 -2.53 51 Um \x1b]0;falso\x07\x1b[2J\r\n",
                     "2: o nome tem um caractere de controle (\\x1B): \"Um \\x1B]0;falso\\x07\\x1B[2J\""},
        refused_case{"TabInAName", "1\r\n-44.28 -2.53 51 Um\tdois\r\n",
                     "2: o nome tem um caractere de controle (\\t): \"Um\\tdois\""},
        refused_case{"QuotesLeftOpenToTheEnd", "lon,lat,alt,nome\r\n-44.28,-2.53,51,\"Um\r\n-44.28,-2.53,51,x\r\n",
                     "2: aspas abertas e não fechadas"},
        // A line past a megabyte is refused wherever it stands: once taken as the first row and
        // refused later, once 47,079 rows were out.
        refused_case{"LongFirstRow", "lon,lat,alt,nota\r\n" + long_row(),
                     "2: linha longa demais (mais de 1 MiB): não parece um arquivo de texto"},
        refused_case{"LongRowAfterManyRows", "lon,lat,alt,nota\r\n" + rows(30000) + long_row(),
                     "30002: linha longa demais (mais de 1 MiB): não parece um arquivo de texto"}),
    [](const auto& row) { return std::string(row.param.name); });

// A place of the program's point file that cannot be estimated keeps its fields, as a table's row
// does (once "-35.9,,,,", the rest of its line lost): its numbers as written, whatever they are,
// and, from a word where a number should be, the rest of its line as the name. The next place is
// read from the next line.
TEST_F(CliInput, BadPointFileRowsKeepTheirFields)
{
    const run_result r = run({"pontos", "--mes", "1"}, "4\r\n"
                                                       "-35.9 -5.8x 12.5 Número ruim\r\n"
                                                       "-35.9 -5.8 Natal\r\n"
                                                       "1e999 -7.02 242 Longe\r\n"
                                                       "-37.28 -7.02 242 Patos\r\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "lon,lat,alt,nome,area,uf,alt_usada,alt_origem,tmed_01,tmax_01,tmin_01,aviso\r\n"
                     "-35.9,-5.8x,12.5,Número ruim,,,,,,,,\"a latitude não é um número: \"\"-5.8x\"\"\"\r\n"
                     "-35.9,-5.8,,Natal,,,,,,,,\"esperava a altitude, encontrado \"\"Natal\"\"\"\r\n"
                     "1e999,-7.02,242,Longe,,,,,,,,\"a longitude não é um número: \"\"1e999\"\"\"\r\n"
                     "-37.28,-7.02,242,Patos,2,PB,242,informada,27.99,34.28,22.89,\r\n");
}

// On standard output the rows before a bad line are written whole, and the status tells.
TEST_F(CliInput, StandardOutputKeepsWholeRowsBeforeAFailure)
{
    std::string input = "lon,lat,alt\n";
    for (int i = 0; i < 20000; ++i) input += "-44.28,-2.53," + std::to_string(i % 100) + "\n";
    input += "-44.28,,10\n";
    const run_result r = run({"pontos", "--estrito"}, input);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ruzerur-cli: (entrada padrão):20002: falta a latitude\n");
    EXPECT_GT(r.out.size(), 0u) << "more than a block of rows was written before the failure";
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "\r\n");
    for (const std::string& row : lines_of(r.out)) EXPECT_EQ(split(row, ',').size(), 44u);
}

} // namespace
