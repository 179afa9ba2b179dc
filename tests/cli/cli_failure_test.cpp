// cli_failure_test.cpp: the broken inputs of the engine's failure table, given to ruzerur-cli: the
// places it reads (a point file, a CSV table) and the data files beside it (stations, anomalies,
// coefficients). Each ends with one line on standard error naming the file, status 1, nothing on
// standard output and no output file, not even a temporary one.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "cli_test_support.h"

namespace {

using namespace cli_test;
namespace fs = std::filesystem;

// One file the program reads and the command that reads it.
struct file_format
{
    const char* name;
    std::string file;                // the broken file: in the run's folder, or beside the program
    bool beside_program;             // a data file of the program
    std::vector<std::string> fields; // a good record, the separator below between its fields
    bool counted;                    // a count line comes first
    std::string head;                // what comes first otherwise: a table's header
    char separator = ' ';
    int capacity = 0;     // records the reader takes at most; 0: no limit
    int good_records = 2; // records of a good file
    std::vector<std::string> args;
};

std::string join(const file_format& f, const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& field : fields) line += (line.empty() ? "" : std::string(1, f.separator)) + field;
    return line + "\r\n";
}

std::string records(const file_format& f, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += join(f, f.fields);
    return out;
}

// The start of a file holding n records.
std::string head(const file_format& f, int n)
{
    return f.counted ? std::to_string(n) + "\r\n" : f.head;
}

std::string good_file(const file_format& f)
{
    return head(f, f.good_records) + records(f, f.good_records);
}

const std::vector<file_format>& formats()
{
    static const std::vector<file_format> all = {
        {"PointFile",
         "pontos.dat",
         false,
         {"-45.2", "-7.2", "120", "Nome do posto1"},
         true,
         "",
         ' ',
         0,
         2,
         {"pontos", "pontos.dat", "--area", "1", "--estrito"}},
        {"CsvTable",
         "pontos.csv",
         false,
         {"-45.2", "-7.2", "120", "Nome do posto1"},
         false,
         "lon,lat,alt,nome\r\n",
         ',',
         0,
         2,
         {"pontos", "pontos.csv", "--area", "1", "--estrito"}},
        {"StationFile",
         "mapi_postos.pst",
         true,
         {"-44.1", "-2.5", "24", "82280", "1", "São Luís"},
         true,
         "",
         ' ',
         500,
         2,
         {"postos", "--area", "1"}},
        {"AnomalyFile",
         "tsm_tropical.txt",
         true,
         {"0.5", "1950", "1"},
         true,
         "",
         ' ',
         2000,
         2,
         {"serie", "--area", "1", "--lon", "-44.5", "--lat", "-4.5", "--alt", "100"}},
        {"CoefficientFile",
         "mapi.max",
         true,
         {"JAN", "25", "0.1", "0", "0", "0", "0", "0", "0", "0", "0", "7"},
         false,
         "",
         ' ',
         12,
         12,
         {"postos", "--area", "1"}},
    };
    return all;
}

enum class made_as { content, missing, directory, unreadable, pipe, endless_device };

struct failure_case
{
    std::string name;
    const file_format* format;
    made_as how = made_as::content;
    std::function<std::string(const file_format&)> content;
    std::string says; ///< what the message says after the file's name; empty: only the name is checked
};

void PrintTo(const failure_case& c, std::ostream* os)
{
    *os << c.name;
}

// The first number of the second record replaced by number (the tag of a coefficient file kept).
std::function<std::string(const file_format&)> bad_number(std::string number)
{
    return [number](const file_format& f) {
        std::vector<std::string> fields = f.fields;
        const bool tagged = f.fields[0] == "JAN"; // a coefficient file's month tag stays
        fields[tagged ? 1 : 0] = number;
        return head(f, f.good_records) + records(f, 1) + join(f, fields) + records(f, f.good_records - 2);
    };
}

std::vector<failure_case> all_cases()
{
    std::vector<failure_case> cases;
    const auto fixed = [](std::string text) { return [text](const file_format&) { return text; }; };
    for (const file_format& f : formats()) {
        const bool input = !f.beside_program;
        const bool point_file = f.name == std::string("PointFile");
        const auto add = [&](const char* what, std::function<std::string(const file_format&)> content,
                             std::string says = {}, made_as how = made_as::content) {
            cases.push_back({std::string(f.name) + "_" + what, &f, how, std::move(content), std::move(says)});
        };
        add("EmptyFile", fixed(""), input ? ":1: entrada vazia" : "");
        add("Missing", fixed(""), input ? ": arquivo ou pasta inexistente" : ": não foi possível abrir",
            made_as::missing);
        if (f.counted) {
            add("CountOnly", fixed("2\r\n"),
                point_file ? ":1: o arquivo termina antes do esperado no local 1 de 2: faltou a longitude" : "");
            add(
                "NegativeCount", [](const file_format& g) { return "-2\r\n" + records(g, 2); },
                point_file ? ":1: a contagem de locais deve ser um número inteiro de 0 em diante" : "");
            add(
                "CountWithDecimals", [](const file_format& g) { return "2.5\r\n" + records(g, 3); },
                point_file ? ":1: a contagem de locais deve ser um número inteiro de 0 em diante" : "");
            if (f.capacity > 0)
                add("CountOnePastCapacity", [](const file_format& g) {
                    return std::to_string(g.capacity + 1) + "\r\n" + records(g, g.capacity + 1);
                });
            add(
                "CountFarBeyondTheRecords", [](const file_format& g) { return "1000000\r\n" + records(g, 501); },
                point_file ? ":502: o arquivo termina antes do esperado no local 502 de 1000000" : "");
            add(
                "CountBeyondAnyInteger",
                [](const file_format& g) { return "99999999999999999999\r\n" + records(g, 2); },
                point_file ? ":1: a contagem de locais deve ser um número inteiro de 0 em diante" : "");
            add(
                "NameAsCount", [](const file_format& g) { return "dois\r\n" + records(g, 2); },
                point_file ? ":1: esperava a contagem de locais ou um cabeçalho CSV com colunas de longitude"
                           : "");
        } else if (input) {
            add("HeaderWithoutLatitude", fixed("lon,alt,nome\r\n-45.2,120,Um\r\n"),
                ":1: esperava a contagem de locais ou um cabeçalho CSV com colunas de longitude (lon, longitude ou x) e "
                "de latitude (lat, latitude ou y); falta a latitude em \"lon,alt,nome\"");
            add(
                "RowWithAFieldTooMany", [](const file_format& g) { return g.head + "-45.2,-7.2,120,Um,dois\r\n"; },
                ":2: a linha tem 5 campos e o cabeçalho, 4");
            add(
                "QuoteLeftOpen", [](const file_format& g) { return g.head + "-45.2,-7.2,120,\"Um\r\n"; },
                ":2: aspas abertas");
        } else {
            add("TagOnly", fixed("JAN\r\n"));
            add("ElevenMonths", [](const file_format& g) { return records(g, 11); });
        }
        add("RecordCutMidLine", [](const file_format& g) {
            const std::string record = join(g, g.fields);
            const std::size_t cut = record.find(g.separator) + 3;
            return head(g, 2) + records(g, 1) + record.substr(0, cut);
        });
        add("NumberWithTwoPoints", bad_number("-45.2.1"),
            input ? ":3: a longitude não é um número: \"-45.2.1\"" : ": não é um número: \"-45.2.1\"");
        add("NumberWithTwoMinusSigns", bad_number("--45.2"), input ? ":3: " : "");
        if (input) {
            // The places and names the program's own runs refuse.
            const auto bad_field = [](std::size_t field, std::string value) {
                return [field, value](const file_format& g) {
                    std::vector<std::string> fields = g.fields;
                    fields[field] = value;
                    return head(g, 2) + records(g, 1) + join(g, fields);
                };
            };
            add("LongitudeOffTheEarth", bad_field(0, "-190"), ":3: longitude fora de -180 a 180");
            add("AltitudeAboveAnyPlace", bad_field(2, "9001"), ":3: altitude fora de -500 a 9000 m");
            add("NameOfAThousandAndOneCharacters", bad_field(3, std::string(1001, 'x')),
                ":3: o nome tem mais de 1000 caracteres");
        }
        add("NameWhereANumberBelongs", bad_number("Nome do posto"), input ? ":3: " : "");
        add("NulBytes", bad_number(std::string("\0\0-7", 4)), input ? ":3: " : "");
        add("InvalidUtf8", bad_number("\xff\xfe\xc3"), input ? ":3: " : "");
        add(
            "TenMegabyteLine",
            [](const file_format& g) { return (g.counted ? "2 " : g.head) + std::string(10'000'000, '9'); },
            input ? ": linha longa demais (mais de 1 MiB): não parece um arquivo de texto" : "");
        add("Directory", fixed(""), input ? ": é uma pasta" : ": é uma pasta", made_as::directory);
        add("NoReadPermission", good_file, input ? ": permissão negada" : ": não foi possível abrir",
            made_as::unreadable);
        // The data files are read only when they are regular files; the places may come through a
        // pipe, as they do from a shell's <(...), so a pipe nobody writes is waited on, as any
        // command-line tool waits on it, and is not a case for them.
        if (!input) add("PipeNobodyWrites", fixed(""), ": não é um arquivo comum", made_as::pipe);
        add("EndlessDevice", fixed(""), input ? ":1: linha longa demais" : ": não é um arquivo comum",
            made_as::endless_device);
    }
    return cases;
}

class CliFailure : public cli_fixture, public testing::WithParamInterface<failure_case>
{
};

TEST_P(CliFailure, OneLineStatusOneAndNoOutputFile)
{
    const failure_case& c = GetParam();
    const fs::path broken = (c.format->beside_program ? data : dir) / c.format->file;
    fs::remove(broken);
    switch (c.how) {
    case made_as::missing:
        break;
    case made_as::directory:
        fs::create_directory(broken);
        break;
    case made_as::pipe:
        ASSERT_EQ(::mkfifo(broken.c_str(), 0644), 0);
        break;
    case made_as::endless_device:
        fs::create_symlink("/dev/zero", broken);
        break;
    default:
        write_file(broken, c.content(*c.format));
        break;
    }
    if (c.how == made_as::unreadable) fs::permissions(broken, fs::perms::none);

    std::vector<std::string> args = c.format->args;
    args.insert(args.end(), {"--saida", "out.csv"});
    // Root reads every file: the program then runs as "nobody".
    const run_result r = run(args, {}, c.how == made_as::unreadable);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    const std::string name = c.format->beside_program ? broken.string() : c.format->file;
    EXPECT_EQ(r.err.rfind("ruzerur-cli: " + name, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected{"bin"};
    if (!c.format->beside_program && c.how != made_as::missing) expected.push_back(c.format->file);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected) << "no output file, no temporary file";
}

INSTANTIATE_TEST_SUITE_P(Cases, CliFailure, testing::ValuesIn(all_cases()),
                         [](const auto& row) { return row.param.name; });

// Without a cap on the places, a count the window refuses is read whole.
TEST_F(CliFailure, PlacesHaveNoCapacity)
{
    const file_format& f = formats()[0];
    write_file(dir / "pontos.dat", "501\r\n" + records(f, 501));
    const run_result r = run({"pontos", "pontos.dat", "--area", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_of(r.out).size(), 502u);
}

// The good files the table breaks are read, so that each case fails for its own fault.
TEST_F(CliFailure, GoodFilesOfEveryFormatAreRead)
{
    for (const file_format& f : formats()) {
        const fs::path path = (f.beside_program ? data : dir) / f.file;
        const std::string saved = fs::exists(path) ? read_file(path) : std::string();
        write_file(path, good_file(f));
        const run_result r = run(f.args);
        EXPECT_EQ(r.status, 0) << f.name << ": " << r.err;
        if (f.beside_program) write_file(path, saved);
    }
}

// A pipe with a writer is read as it comes, as a shell's <(...) gives it.
TEST_F(CliFailure, PlacesAreReadFromAPipe)
{
    ASSERT_EQ(::mkfifo((dir / "fila").c_str(), 0644), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        const std::string text = "1\r\n-45.2 -7.2 120 Um\r\n";
        const int fd = ::open((dir / "fila").c_str(), O_WRONLY);
        const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(ok ? 0 : 1);
    }
    const run_result r = run({"pontos", "fila", "--area", "1"});
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_of(r.out).size(), 2u);
}

// Coefficients near the limits of double make temperatures that are no numbers: the run fails at
// the first place, with nothing written.
TEST_F(cli_fixture, CoefficientsThatOverflowTheModelFailTheRun)
{
    std::string coefficients;
    for (const char* month : {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"})
        coefficients += std::string(month) + " 25 0 0 0 1e308 0 0 0 0 0 0\r\n";
    write_file(data / "mapi.med", coefficients);
    write_file(dir / "pontos.csv", "lon,lat,alt\r\n-44.5,-4.5,100\r\n");
    for (const char* format : {"csv", "relatorio"}) {
        const run_result r =
            run({"pontos", "pontos.csv", "--area", "1", "--formato", format, "--saida", "out.txt", "--estrito"});
        EXPECT_EQ(r.status, 1) << format;
        EXPECT_NE(r.err.find("pontos.csv:2: temperatura estimada não é um número finito"), std::string::npos)
            << format << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.txt")) << format;
    }
}

} // namespace
