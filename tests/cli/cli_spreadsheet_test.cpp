// cli_spreadsheet_test.cpp: tables as spreadsheets and GIS programs export them (tests/data/cli),
// through ruzerur-cli: empty rows, headers in other words, no header at all, UTF-16 and
// Windows-1252, the input's columns kept and echoed as written, altitudes suggested, places that
// cannot be estimated in a batch that goes on, and the other outputs (errors, GeoJSON, the series
// of a file).
#include <iconv.h>

#include <algorithm>

#include "cli_test_support.h"

namespace {

using namespace cli_test;

struct table_case
{
    const char* name;
    const char* fixture; ///< in tests/data/cli
    std::vector<std::string> args;
    std::string out; ///< the whole of standard output
    std::string err; ///< the whole of standard error
    int status = 0;
};

void PrintTo(const table_case& c, std::ostream* os)
{
    *os << c.name;
}

class CliSpreadsheet : public cli_fixture, public testing::WithParamInterface<table_case>
{
};

TEST_P(CliSpreadsheet, GivesItsTableOrMessage)
{
    const table_case& c = GetParam();
    const std::string input = (test_data_dir() / "cli" / c.fixture).string();
    std::vector<std::string> args{"pontos", input, "--mes", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const run_result r = run(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    std::string err = c.err;
    for (std::size_t at = 0; (at = err.find("FILE", at)) != std::string::npos;) err.replace(at, 4, input);
    EXPECT_EQ(r.err, err);
}

const std::string header_so = "nome,lon,lat,alt,area,uf,alt_origem,tmed_01,tmax_01,tmin_01,aviso\r\n";
const std::string patos = "2,PB,informada,27.99,34.28,22.89,\r\n";
const std::string campina = "2,PB,informada,24.69,30.02,20.82,\r\n";
// The same in the form of a table separated by ';', which is answered in its form: ';', the
// decimal comma and the UTF-8 mark.
const std::string header_so_semicolons =
    "\xEF\xBB\xBFnome;lon;lat;alt;area;uf;alt_origem;tmed_01;tmax_01;tmin_01;aviso\r\n";
const std::string patos_semicolons = "2;PB;informada;27,99;34,28;22,89;\r\n";
const std::string campina_semicolons = "2;PB;informada;24,69;30,02;20,82;\r\n";
const std::string outside_sea = "\"o local (-33.5, -6) fica fora dos nove estados das áreas; escolha a área com --area "
                                "para estimá-lo assim mesmo\"";

INSTANTIATE_TEST_SUITE_P(
    Inputs, CliSpreadsheet,
    testing::Values(
        // Rows of separators alone: once "falta a longitude" stopped the run.
        table_case{"EmptyRowsOfSeparatorsAreSkipped",
                   "linhas_vazias.csv",
                   {"--so-estimativas"},
                   header_so_semicolons + "São Luís;-44,2833;-2,5333;51;1;MA;informada;27,32;32,94;22,21;\r\n"
                                          "Teresina;-42,8019;-5,035;74;1;PI;informada;27,06;32,70;21,91;\r\n",
                   ""},
        // "Município" names the place, whatever the case and accents: once dropped without a word.
        // Every column is kept, in order, before the estimates.
        table_case{"HeaderInOtherWordsAndItsColumnsKept",
                   "municipio.csv",
                   {},
                   "Município,LONGITUDE,Latitude,Altitude_m,Código IBGE,area,uf,alt_usada,alt_origem,tmed_01,tmax_01,"
                   "tmin_01,aviso\r\nCampina Grande,-35.8811,-7.2306,551,2504009,2,PB,551," +
                       campina.substr(5),
                   ""},
        table_case{"ColumnsNamedOnTheCommandLine",
                   "outras_colunas.csv",
                   {"--colunas", "lon=long. (graus),lat=LAT. (GRAUS),alt=Altura (m),nome=Estação", "--so-estimativas"},
                   header_so_semicolons + "Patos;-37,28;-7,02;242;" + patos_semicolons,
                   ""},
        table_case{"ColumnsNobodyCouldGuess",
                   "outras_colunas.csv",
                   {},
                   "",
                   "ruzerur-cli: FILE:1: esperava a contagem de locais ou um cabeçalho CSV com colunas de longitude "
                   "(lon, longitude ou x) e de latitude (lat, latitude ou y); falta a longitude e a latitude em "
                   "\"Estação;Long. (graus);Lat. (graus);Altur...\" (dê os nomes com --colunas lon=...,lat=...)\n",
                   1},
        // A first line of numbers is the first place (once "a contagem de locais não é um número"),
        // and an empty altitude is suggested from those known nearby. The longitudes written with a
        // point take the table's decimal comma.
        table_case{"NoHeader",
                   "sem_cabecalho.csv",
                   {"--so-estimativas"},
                   header_so_semicolons + "Campina Grande;-35,8811;-7,2306;551;" + campina_semicolons +
                       "São João do Cariri;-36,53;-7,38;457;2;PB;sugerida ±22 m;25,97;31,85;21,46;\r\n",
                   "ruzerur-cli: aviso: FILE: a primeira linha não é um cabeçalho; as colunas foram lidas como lon, "
                   "lat, alt e nome\n"},
        // A spreadsheet's "Unicode text": once a message cut at the byte-order mark.
        table_case{"Utf16WithItsMark",
                   "utf16.csv",
                   {"--so-estimativas"},
                   header_so + "São João do Cariri – PB,-36.53,-7.38,458,2,PB,informada,25.96,31.85,21.46,\r\n",
                   ""},
        // – “ ” of a spreadsheet on Windows: once control characters.
        table_case{"Windows1252",
                   "windows1252.csv",
                   {"--so-estimativas"},
                   header_so_semicolons + "“Sertão” – Patos;-37,28;-7,02;242;" + patos_semicolons,
                   ""},
        // Codes kept, coordinates as written (once rounded to 0.01°), an altitude suggested.
        table_case{"KeptColumnsEchoedAsWritten",
                   "colunas_mantidas.csv",
                   {},
                   "codigo,x,y,elevação,obs,area,uf,alt_usada,alt_origem,tmed_01,tmax_01,tmin_01,aviso\r\n"
                   "A-01,-35.8811000,-7.2306,551,\"centro, praça\",2,PB,551," +
                       campina.substr(5) +
                       "A-02,-36.53,-7.38,,sem altitude,2,PB,457,sugerida ±22 m,25.97,31.85,21.46,\r\n",
                   ""},
        // A table as Calc and Excel write it in Brazil (';', decimal comma) is answered in its form:
        // once a ',' table with decimal points in which the kept columns kept their commas, so
        // that a spreadsheet took the estimates or the coordinates for text, or for thousands.
        // alt_usada is the program's number in the table's form, not the input's spelling (once
        // "5,51e2" echoed, and "242.5" in a decimal-comma table); the kept columns' numbers take
        // the table's decimal mark, their other texts stay as written.
        table_case{
            "BrazilianTableAnsweredInItsForm",
            "formas.csv",
            {},
            "\xEF\xBB\xBFnome;lon;lat;alt;area_ha;obs;area;uf;alt_usada;alt_origem;tmed_01;tmax_01;tmin_01;aviso\r\n"
            "Patos;-37,28;-7,02;242,5;1,5;lote 3.1;2;PB;242,5;informada;27,99;34,27;22,88;\r\n"
            "Campina Grande;-35,8811;-7,2306;5,51e2;12;\"centro; praça\";2;PB;551;informada;24,69;30,02;20,82;\r\n",
            ""},
        table_case{"BrazilianTableInThePointFormOnRequest",
                   "formas.csv",
                   {"--ponto"},
                   "nome,lon,lat,alt,area_ha,obs,area,uf,alt_usada,alt_origem,tmed_01,tmax_01,tmin_01,aviso\r\n"
                   "Patos,-37.28,-7.02,242.5,1.5,lote 3.1,2,PB,242.5,informada,27.99,34.27,22.88,\r\n"
                   "Campina Grande,-35.8811,-7.2306,5.51e2,12,centro; praça,2,PB,551,informada,24.69,30.02,20.82,\r\n",
                   ""},
        table_case{"BrazilianTableAsTsvKeepsItsDecimalComma",
                   "formas.csv",
                   {"--formato", "tsv", "--so-estimativas"},
                   "nome\tlon\tlat\talt\tarea\tuf\talt_origem\ttmed_01\ttmax_01\ttmin_01\taviso\r\n"
                   "Patos\t-37,28\t-7,02\t242,5\t2\tPB\tinformada\t27,99\t34,27\t22,88\t\r\n"
                   "Campina Grande\t-35,8811\t-7,2306\t551\t2\tPB\tinformada\t24,69\t30,02\t20,82\t\r\n",
                   ""},
        table_case{
            "PointTableInTheCommaFormOnRequest",
            "municipio.csv",
            {"--virgula"},
            "\xEF\xBB\xBFMunicípio;LONGITUDE;Latitude;Altitude_m;Código IBGE;area;uf;alt_usada;alt_origem;tmed_01;"
            "tmax_01;tmin_01;aviso\r\nCampina "
            "Grande;-35,8811;-7,2306;551;2504009;2;PB;551;informada;24,69;30,02;20,82;\r\n",
            ""},
        // A column named for two roles: once the altitude was taken from the longitude's column.
        table_case{"ColumnNamedForTwoRoles",
                   "outras_colunas.csv",
                   {"--colunas", "lon=long. (graus),lat=lat. (graus),alt=Long. (graus)"},
                   "",
                   "ruzerur-cli: FILE:1: --colunas: a longitude e a altitude são a mesma coluna, \"Long. (graus)\"\n",
                   1},
        table_case{"ColumnNamedForTheRoleOfAnother",
                   "municipio.csv",
                   {"--colunas", "nome=longitude"},
                   "",
                   "ruzerur-cli: FILE:1: --colunas: a longitude e o nome são a mesma coluna, \"LONGITUDE\"\n",
                   1},
        // At sea, a longitude without its sign, a number that is none: rows with their reasons,
        // the run goes on and succeeds.
        table_case{"ABatchNeverStopsForOneRow",
                   "lote.csv",
                   {"--so-estimativas"},
                   header_so + "Campina Grande,-35.8811,-7.2306,551," + campina + "No mar,-33.5,-6.0,0,,,,,,," +
                       outside_sea +
                       "\r\nSem sinal,37.5,-6.0,550,,,,,,,longitude positiva: faltou o sinal? (-37.5 fica em RN)\r\n"
                       "Ilegível,-36.5x,-7.2,300,,,,,,,\"a longitude não é um número: \"\"-36.5x\"\"\"\r\n"
                       "Patos,-37.28,-7.02,242," +
                       patos,
                   "ruzerur-cli: aviso: 3 de 5 locais sem estimativa; linhas 3, 4, 5 (a coluna aviso diz por quê)\n"},
        // The rows before go out a block at a time: none of so few.
        table_case{"StrictStopsAtTheFirst",
                   "lote.csv",
                   {"--so-estimativas", "--estrito"},
                   "",
                   "ruzerur-cli: FILE:3: " + outside_sea.substr(1, outside_sea.size() - 2) + "\n",
                   1},
        // Salvador's seat lies just outside the simplified outline: estimated, and said so.
        table_case{"JustOutsideTheOutline",
                   "contorno.csv",
                   {"--so-estimativas"},
                   header_so + "Salvador,-38.48806,-13.01477,8,3,BA,informada,27.16,32.25,22.93,\"fora do contorno "
                               "de BA, a 0,1 km (dentro da tolerância de 5 km): estimado como BA\"\r\n",
                   ""},
        table_case{"Errors",
                   "contorno.csv",
                   {"--so-estimativas", "--erro"},
                   "nome,lon,lat,alt,area,uf,alt_origem,tmed_01,tmed_01_erro,tmax_01,tmax_01_erro,tmin_01,"
                   "tmin_01_erro,aviso\r\nSalvador,-38.48806,-13.01477,8,3,BA,informada,27.16,0.42,32.25,1.08,22.93,"
                   "0.94,\"fora do contorno de BA, a 0,1 km (dentro da tolerância de 5 km): estimado como BA\"\r\n",
                   ""},
        table_case{
            "GeoJson",
            "lote.csv",
            {"--so-estimativas", "--formato", "geojson", "--saida", "-"},
            "{\"type\":\"FeatureCollection\",\"features\":[\n"
            "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[-35.8811,-7.2306]},"
            "\"properties\":{\"nome\":\"Campina Grande\",\"area\":2,\"uf\":\"PB\",\"alt_usada\":551,"
            "\"alt_origem\":\"informada\",\"tmed_01\":24.69,\"tmax_01\":30.02,\"tmin_01\":20.82,\"aviso\":\"\"}},\n"
            "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[-33.5,-6]},\"properties\":{"
            "\"nome\":\"No mar\",\"area\":null,\"uf\":\"\",\"alt_usada\":null,\"alt_origem\":\"\",\"tmed_01\":null,"
            "\"tmax_01\":null,\"tmin_01\":null,\"aviso\":" +
                outside_sea +
                "}},\n"
                "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[37.5,-6]},\"properties\":{"
                "\"nome\":\"Sem sinal\",\"area\":null,\"uf\":\"\",\"alt_usada\":null,\"alt_origem\":\"\",\"tmed_01\":"
                "null,\"tmax_01\":null,\"tmin_01\":null,\"aviso\":\"longitude positiva: faltou o sinal? (-37.5 fica "
                "em RN)\"}},\n"
                "{\"type\":\"Feature\",\"geometry\":null,\"properties\":{\"nome\":\"Ilegível\",\"area\":null,\"uf\":"
                "\"\",\"alt_usada\":null,\"alt_origem\":\"\",\"tmed_01\":null,\"tmax_01\":null,\"tmin_01\":null,"
                "\"aviso\":\"a longitude não é um número: \\\"-36.5x\\\"\"}},\n"
                "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[-37.28,-7.02]},"
                "\"properties\":{\"nome\":\"Patos\",\"area\":2,\"uf\":\"PB\",\"alt_usada\":242,\"alt_origem\":"
                "\"informada\",\"tmed_01\":27.99,\"tmax_01\":34.28,\"tmin_01\":22.89,\"aviso\":\"\"}}\n]}\n",
            "ruzerur-cli: aviso: 3 de 5 locais sem estimativa; linhas 3, 4, 5 (a propriedade aviso diz por "
            "quê)\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// A spreadsheet's "Unicode text" (UTF-16 with its mark) gives what the same text in UTF-8 gives,
// from a file of any size: once a crash past 512 KiB, when the first read was copied whole into
// the smaller buffer of the UTF-16 decoder (a pipe, read in small pieces, hid it).
struct utf16_case
{
    const char* name;
    const char* encoding; ///< for iconv: UTF-16LE or UTF-16BE
    std::string text;     ///< UTF-8
    int status;
};

void PrintTo(const utf16_case& c, std::ostream* os)
{
    *os << c.name;
}

class CliUtf16 : public cli_fixture, public testing::WithParamInterface<utf16_case>
{
};

std::string in_utf16(const std::string& utf8, const char* encoding)
{
    const iconv_t convert = iconv_open(encoding, "UTF-8");
    std::string out(utf8.size() * 2 + 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size(), out_left = out.size();
    char* to = out.data();
    const std::size_t done = iconv(convert, &in, &in_left, &to, &out_left);
    iconv_close(convert);
    EXPECT_NE(done, static_cast<std::size_t>(-1));
    out.resize(out.size() - out_left);
    return std::string(std::string_view(encoding) == "UTF-16LE" ? "\xFF\xFE" : "\xFE\xFF") + out;
}

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_P(CliUtf16, GivesWhatTheSameTextInUtf8Gives)
{
    const utf16_case& c = GetParam();
    write_file(dir / "unicode.txt", in_utf16(c.text, c.encoding));
    write_file(dir / "utf8.txt", c.text);
    const run_result r = run({"pontos", "unicode.txt", "--mes", "1"});
    const run_result expected = run({"pontos", "utf8.txt", "--mes", "1"});
    ASSERT_EQ(expected.status, c.status) << expected.err;
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, expected.out);
    std::string err = expected.err;
    if (const auto at = err.find("utf8.txt"); at != std::string::npos) err.replace(at, 8, "unicode.txt");
    EXPECT_EQ(r.err, err);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CliUtf16,
    testing::Values(utf16_case{"TwelveThousandRows", "UTF-16LE",
                               "nome,lon,lat,alt\r\n" + repeated("Patos,-37.28,-7.02,250\r\n", 12000), 0},
                    // 3.5 MB, and more than a line with a block after it once in UTF-8.
                    utf16_case{"LargerThanEveryBuffer", "UTF-16LE",
                               "nome\tlon\tlat\talt\r\n" + repeated("Itaú – “Sertão”\t-36.53\t-7.38\t458\r\n", 52000),
                               0},
                    utf16_case{"BigEndianWithCharactersOfTwoUnits", "UTF-16BE",
                               "lon;lat;alt;nome\r\n" + repeated("-37,28;-7,02;250;Patos 🌡\r\n", 20000), 0},
                    // A name too long for a place, a line too long for a text.
                    utf16_case{"ALineOf270000Characters", "UTF-16LE",
                               "lon,lat,alt,nome\r\n-37.28,-7.02,250," + std::string(270000, 'n') + "\r\n", 0},
                    utf16_case{"MarkThenNulBytes", "UTF-16LE", std::string(1'100'000, '\0'), 1}),
    [](const auto& row) { return std::string(row.param.name); });

// The refined estimate differs from the surface's where stations say it should, keeps the area
// and state, and its errors are the place's own.
TEST_F(cli_fixture, RefinedEstimateWithItsOwnErrors)
{
    const std::string input = (test_data_dir() / "cli" / "lote.csv").string();
    const run_result surface = run({"pontos", input, "--so-estimativas", "--erro", "--area", "2"});
    const run_result refined =
        run({"pontos", input, "--so-estimativas", "--erro", "--area", "2", "--estimativa", "refinada"});
    ASSERT_EQ(surface.status, 0) << surface.err;
    ASSERT_EQ(refined.status, 0) << refined.err;
    const std::vector<std::string> a = split(lines_of(surface.out).at(1), ','), b = split(lines_of(refined.out).at(1), ',');
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 7), std::vector<std::string>(b.begin(), b.begin() + 7));
    EXPECT_NE(a, b) << "Campina Grande has fitting stations near it";
    // The report stays the surface's: the refined estimate is refused there.
    EXPECT_EQ(run({"pontos", input, "--formato", "relatorio", "--estimativa", "refinada"}).status, 2);
}

// postos starts each row with the station's code as the station file writes it (leading zeros).
TEST_F(cli_fixture, StationsCarryTheirCode)
{
    const run_result r = run({"postos", "--area", "3", "--mes", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = lines_of(r.out);
    EXPECT_EQ(rows.at(0), "codigo,nome,lon,lat,alt,area,uf,tmed_01,tmax_01,tmin_01,aviso");
    EXPECT_EQ(rows.at(1).rfind("00835072,COLONIA LEOPOLDINA,-35.7167,-8.9167,166,3,AL,", 0), 0u) << rows.at(1);
}

// serie ARQUIVO: each place's series in long form, the place's columns on every row; a place
// without a series gets one row with its reason.
TEST_F(cli_fixture, SeriesOfAFileInLongForm)
{
    const std::string input = (test_data_dir() / "cli" / "lote.csv").string();
    const run_result r = run({"serie", input, "--so-estimativas"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = lines_of(r.out);
    EXPECT_EQ(rows.at(0), "nome,lon,lat,alt,area,uf,alt_origem,ano,mes,tmed,tmax,tmin,aviso");
    const run_result one = run({"serie", "--lon", "-35.8811", "--lat", "-7.2306", "--alt", "551"});
    ASSERT_EQ(one.status, 0) << one.err;
    const std::vector<std::string> single = lines_of(one.out);
    // Campina Grande's rows are the one-place series with the place's columns before them.
    const std::string place = "Campina Grande,-35.8811,-7.2306,551,2,PB,informada,";
    std::size_t row = 1;
    for (std::size_t i = 1; i < single.size(); ++i, ++row) {
        const std::string values = single[i].substr(0, single[i].size());
        ASSERT_EQ(rows.at(row), place + values + ",") << i;
    }
    EXPECT_EQ(rows.at(row), "No mar,-33.5,-6.0,0,,,,,,,,," + outside_sea);
    EXPECT_EQ(rows.at(row + 3).rfind("Patos,-37.28,-7.02,242,2,PB,informada,1950,1,", 0), 0u);
    EXPECT_EQ(rows.size(), 1 + 2 * (single.size() - 1) + 3);
    EXPECT_EQ(r.err, "ruzerur-cli: aviso: 3 de 5 locais sem estimativa; linhas 3, 4, 5 (a coluna aviso diz por quê)\n");
}

// The indices after the estimates: annual mean and amplitude, Thornthwaite's ETP and degree-days.
TEST_F(cli_fixture, IndicesAfterTheEstimates)
{
    const std::string input = (test_data_dir() / "cli" / "contorno.csv").string();
    const run_result r = run({"pontos", input, "--so-estimativas", "--indices", "--base-graus-dia", "12"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> header = split(lines_of(r.out).at(0), ',');
    const std::vector<std::string> row = split(lines_of(r.out).at(1), ',');
    ASSERT_EQ(header.size(), 7u + 36u + 28u + 1u);
    EXPECT_EQ(header.at(43), "media_anual");
    EXPECT_EQ(header.at(45), "etp_01");
    EXPECT_EQ(header.at(58), "graus_dia_01");
    EXPECT_EQ(header.at(70), "graus_dia_anual");
    // January's degree-days above 12 °C: 31 days of (tmax + tmin) / 2 − 12, both above the base.
    const double tmax = std::stod(row.at(7 + 12)), tmin = std::stod(row.at(7 + 24));
    EXPECT_NEAR(std::stod(row.at(58)), 31 * ((tmax + tmin) / 2 - 12), 31 * 0.01);
    EXPECT_EQ(run({"pontos", input, "--base-graus-dia", "12"}).status, 2) << "only with --indices";
}

} // namespace
