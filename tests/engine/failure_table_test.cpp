// A table of broken inputs run through every reader that takes files: the station run, the point
// run, the series run and the coefficient load. Each must end in the engine's error, typed by what
// went wrong, with every file closed, nothing shown and the coefficient table as it was.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/report_file.h"
#include "engine/model/coefficients.h"
#include "engine/model/series.h"
#include "engine/reports/runs.h"
#include "engine/text/errors.h"
#include "test_support.h"

namespace {

using test_support::write_file;

// One reader and the file format it takes.
struct file_format
{
    const char* name;
    std::string file;                // the file that is broken, in the test folder
    std::vector<std::string> fields; // a good record; the last field of a list record is its name
    bool counted = true;             // a count line comes first; coefficient files have none
    int capacity = 0;                // records the reader takes at most
    std::string head;                // before the records when not counted: the month tag
    // Runs the reader; show counts the reports shown.
    std::function<void(engine::app_state&, const std::filesystem::path& dir, const engine::show_report_fn& show)> run;
    bool places = false; // its records are places with a name: longitude, latitude, altitude, ..., name
};

std::string join(const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& f : fields) line += (line.empty() ? "" : " ") + f;
    return line + "\r\n";
}

// A good record with its first number replaced.
std::string record_with(const file_format& f, const std::string& first_number)
{
    std::vector<std::string> fields = f.fields;
    fields[f.counted ? 0 : 1] = first_number;
    return join(fields);
}

// A good record with field i replaced; a negative i counts from the end.
std::string record_with_field(const file_format& f, int i, const std::string& value)
{
    std::vector<std::string> fields = f.fields;
    fields[static_cast<std::size_t>(i < 0 ? static_cast<int>(fields.size()) + i : i)] = value;
    return join(fields);
}

std::string records(const file_format& f, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += join(f.fields);
    return out;
}

const std::vector<file_format>& formats()
{
    static const std::vector<file_format> all = {
        {"StationRun",
         "mapi_postos.pst",
         {"-44.1", "-2.5", "24", "82280", "1", "São Luís"},
         true,
         500,
         "",
         [](engine::app_state& s, const std::filesystem::path&, const engine::show_report_fn& show) {
             engine::run_station_estimate(s, "mapi_postos.pst", show);
         },
         true},
        {"PointRun",
         "pontos.dat",
         {"-45.2", "-7.2", "120", "Nome do posto1"},
         true,
         500,
         "",
         [](engine::app_state& s, const std::filesystem::path& dir, const engine::show_report_fn& show) {
             engine::run_point_estimate(s, dir / "pontos.dat", show);
         },
         true},
        {"SeriesRun",
         "tsm_tropical.txt",
         {"0.5", "1950", "1"},
         true,
         2000,
         "",
         [](engine::app_state& s, const std::filesystem::path&, const engine::show_report_fn& show) {
             engine::run_series_estimate(s, "-44.5", "-4.5", "100", "Lugar", show);
         }},
        {"CoefficientLoad",
         "mapi.max",
         {"JAN", "25", "0.1", "0", "0", "0", "0", "0", "0", "0", "0", "7"},
         false,
         12,
         "JAN",
         [](engine::app_state& s, const std::filesystem::path&, const engine::show_report_fn&) {
             engine::read_coefficients(s, "mapi");
         }},
    };
    return all;
}

// How the broken file is made.
enum class made_as { content, directory, unreadable, pipe, endless_device, huge_coefficients };

// The broken file's content, made only when its case runs: some are megabytes long.
using content_fn = std::function<std::string(const file_format&)>;

struct failure_case
{
    std::string name;
    const file_format* format;
    made_as how = made_as::content;
    content_fn content;
};

void PrintTo(const failure_case& c, std::ostream* os)
{
    *os << c.name;
}

std::string good_file(const file_format& f)
{
    return f.counted ? "2\r\n" + records(f, 2) : records(f, 12);
}

// A file whose first record is good and whose second has its first number replaced.
content_fn bad_number(std::string number)
{
    return [number](const file_format& f) {
        return f.counted ? "2\r\n" + records(f, 1) + record_with(f, number)
                         : records(f, 1) + record_with(f, number) + records(f, 10);
    };
}

// A list file whose second record has field i replaced.
content_fn bad_field(int i, std::string value)
{
    return [i, value](const file_format& f) { return "2\r\n" + records(f, 1) + record_with_field(f, i, value); };
}

std::vector<failure_case> all_cases()
{
    const auto fixed = [](std::string content) { return [content](const file_format&) { return content; }; };
    std::vector<failure_case> cases;
    for (const file_format& f : formats()) {
        const auto add = [&](const char* what, content_fn content, made_as how = made_as::content) {
            cases.push_back({std::string(f.name) + "_" + what, &f, how, std::move(content)});
        };
        add("EmptyFile", fixed(""));
        if (f.counted) {
            add("CountOnly", fixed("2\r\n"));
            add("NegativeCount", [](const file_format& g) { return "-2\r\n" + records(g, 2); });
            add("CountWithDecimals", [](const file_format& g) { return "2.5\r\n" + records(g, 3); });
            add("CountOnePastCapacity", [](const file_format& g) {
                return std::to_string(g.capacity + 1) + "\r\n" + records(g, g.capacity + 1);
            });
            add("CountFarBeyondCapacity",
                [](const file_format& g) { return "1000000\r\n" + records(g, g.capacity + 1); });
            add("CountBeyondAnyInteger",
                [](const file_format& g) { return "99999999999999999999\r\n" + records(g, 2); });
            add("NameAsCount", [](const file_format& g) { return "dois\r\n" + records(g, 2); });
        } else {
            add("TagOnly", fixed(f.head + "\r\n"));
            add("ElevenMonths", [](const file_format& g) { return records(g, 11); });
        }
        // The second record ends a few characters into its line: before its name, if it has one.
        add("RecordCutMidLine", [](const file_format& g) {
            const std::string record = join(g.fields);
            return g.counted ? "2\r\n" + records(g, 1) + record.substr(0, record.find(' ') + 3)
                             : records(g, 1) + record.substr(0, 7);
        });
        add("NumberWithTwoPoints", bad_number("-45.2.1"));
        add("NumberWithTwoMinusSigns", bad_number("--45.2"));
        // Once read as -45.2, and so printed "+-45.2" where a typed text is printed as it is.
        add("NumberWithAPlusAndAMinus", bad_number("+-45.2"));
        add("NameWhereANumberBelongs", bad_number("Nome do posto"));
        add("NulBytes", bad_number(std::string("\0\0-7", 4)));
        add("InvalidUtf8", bad_number("\xff\xfe\xc3"));
        // One line of 10 MB: the count or tag, then a number of ten million digits.
        add("TenMegabyteLine",
            [](const file_format& g) { return (g.counted ? "2 " : g.head + " ") + std::string(10'000'000, '9'); });
        add("Directory", fixed(""), made_as::directory);
        add("NoReadPermission", good_file, made_as::unreadable);
        // Once a hang: opening a pipe that nobody writes waited for ever, and a link to /dev/zero
        // was read as a name that never ended.
        add("PipeNobodyWrites", fixed(""), made_as::pipe);
        add("EndlessDevice", fixed(""), made_as::endless_device);
        if (f.counted) {
            // Once the run wrote -inf and -nan in every column: coefficients near the limit of
            // double give temperatures that are no numbers.
            add("CoefficientsOf1e308", good_file, made_as::huge_coefficients);
        }
        if (f.places) {
            // Once printed with 309 digits, or as -inf and -nan in every temperature.
            add("LongitudeOf1e308", bad_field(0, "1e308"));
            add("LongitudeBeyond180", bad_field(0, "-180.01"));
            add("LatitudeBeyond90", bad_field(1, "90.5"));
            add("AltitudeOf1e308", bad_field(2, "1e308"));
            add("AltitudeBelow500MetresUnderTheSea", bad_field(2, "-501"));
            add("AltitudeAbove9000Metres", bad_field(2, "9000.1"));
            // Once a 10 MB name froze the viewer that showed the report for tens of seconds.
            add("NameOf1001Characters", bad_field(-1, std::string(1001, 'n')));
            // A control character in a name would shift the report's columns or reach a terminal.
            add("NameWithATab", bad_field(-1, "Nome\tdo posto"));
            add("NameWithAnEscapeSequence", bad_field(-1, "Nome \x1b[2J\x1b]0;falso\x07"));
            add("NameWithALineSeparator", bad_field(-1, "Nome\xE2\x80\xA8Linha falsa"));
            add("TenMegabyteNameWithoutLineEnd", [](const file_format& g) {
                std::string file = "1\r\n";
                for (std::size_t i = 0; i + 1 < g.fields.size(); ++i) file += g.fields[i] + " ";
                return file + std::string(10'000'000, 'n');
            });
        }
    }
    return cases;
}

// Takes away the right to read any file not open to all while it lives: for root, which may read
// everything, by running as "nobody".
class without_read_rights
{
public:
    without_read_rights() : m_switched(::geteuid() == 0 && ::seteuid(65534) == 0) {}
    ~without_read_rights()
    {
        if (m_switched) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    without_read_rights(const without_read_rights&) = delete;
    without_read_rights& operator=(const without_read_rights&) = delete;

    bool effective() const { return ::geteuid() != 0; }

private:
    bool m_switched;
};

// A folder with good files of every format and coefficients loaded, for a case to break one of them.
class GoodFiles : public test_support::temp_dir_test
{
protected:
    void SetUp() override
    {
        temp_dir_test::SetUp();
        engine::select_area(state, 1);
        // The table in place before the run, from another area; the broken area's other files are good.
        test_support::write_coefficients(dir, "alseba", 30, 0.25, 3);
        engine::read_coefficients(state, "alseba");
        test_support::write_coefficients(dir, "mapi", 20, 0.1, 9);
        write_file(dir / "mapi_postos.pst", "1\r\n-44.1 -2.5 24 82280 1 São Luís\r\n");
        write_file(dir / "pontos.dat", "1\r\n-45.2 -7.2 120 Nome\r\n");
        write_file(dir / "tsm_tropical.txt", "1\r\n0.5 1950 1\r\n");
    }
};

class FailureTable : public GoodFiles, public testing::WithParamInterface<failure_case>
{
};

TEST_P(FailureTable, EndsInTheEngineErrorWithFilesClosedAndTheTableKept)
{
    const failure_case& c = GetParam();
    const std::filesystem::path broken = dir / c.format->file;
    std::filesystem::remove(broken);
    switch (c.how) {
    case made_as::directory:
        std::filesystem::create_directory(broken);
        break;
    case made_as::pipe:
        ASSERT_EQ(::mkfifo(broken.c_str(), 0644), 0);
        break;
    case made_as::endless_device:
        std::filesystem::create_symlink("/dev/zero", broken);
        break;
    case made_as::huge_coefficients:
        write_file(broken, c.content(*c.format));
        for (auto& kind : state.coefficients.c)
            for (auto& k : kind) k.fill(1e308);
        break;
    default:
        write_file(broken, c.content(*c.format));
        break;
    }
    if (c.how == made_as::unreadable) std::filesystem::permissions(broken, std::filesystem::perms::none);

    const engine::coef_table before = state.coefficients;
    const int descriptors = test_support::open_descriptor_count();
    int shown = 0;
    {
        std::optional<without_read_rights> rights;
        if (c.how == made_as::unreadable) {
            rights.emplace();
            if (!rights->effective()) GTEST_SKIP() << "cannot give up the right to read every file";
        }
        ::alarm(60); // a hang ends the test as a failure, not the whole run
        try {
            c.format->run(state, dir, [&] { ++shown; });
            ADD_FAILURE() << "no error";
        } catch (const engine::data_error& e) {
            // The error says what went wrong as a value, for the windows to word without guessing.
            switch (c.how) {
            case made_as::directory:
            case made_as::pipe:
            case made_as::endless_device:
                EXPECT_EQ(e.problem(), engine::data_problem::not_regular_file) << e.what();
                EXPECT_EQ(e.file(), broken);
                break;
            case made_as::unreadable:
                EXPECT_EQ(e.problem(), engine::data_problem::unreadable) << e.what();
                EXPECT_EQ(e.file(), broken);
                break;
            default:
                EXPECT_TRUE(e.problem() == engine::data_problem::malformed ||
                            e.problem() == engine::data_problem::over_capacity)
                    << e.what();
                break;
            }
        }
        ::alarm(0);
    }
    EXPECT_EQ(test_support::open_descriptor_count(), descriptors);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(state.coefficients.c == before.c) << "the coefficient table changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, FailureTable, testing::ValuesIn(all_cases()),
                         [](const auto& row) { return row.param.name; });

// The good files the table breaks are read without failing, so each case fails for its own fault.
TEST_F(GoodFiles, OfEveryFormatAreRead)
{
    for (const file_format& f : formats()) {
        write_file(dir / f.file, good_file(f));
        int shown = 0;
        EXPECT_NO_THROW(f.run(state, dir, [&] { ++shown; })) << f.name;
        EXPECT_EQ(shown, f.counted ? 1 : 0) << f.name;
    }
}

// What stands in the report's place when a run starts. The runs of the table above, with good
// files, must fail on it without opening or changing it, and leave no file of their own behind.
enum class report_made_as { pipe, directory, socket, device, full_disk };

struct report_case
{
    std::string name;
    const file_format* format;
    report_made_as how;
};

void PrintTo(const report_case& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<report_case> report_cases()
{
    std::vector<report_case> cases;
    const std::pair<const char*, report_made_as> kinds[] = {
        // Once a hang: the report was opened for writing, and a pipe nobody reads blocks that open.
        {"PipeNobodyReads", report_made_as::pipe},
        {"Directory", report_made_as::directory},
        {"Socket", report_made_as::socket},
        // Once written into: the report went to the device and the run showed whatever it held.
        {"Device", report_made_as::device},
        // Once the old report was lost: the file was emptied first, then cut off by the full disk.
        {"FullDisk", report_made_as::full_disk},
    };
    for (const file_format& f : formats())
        if (f.counted)
            for (const auto& [what, how] : kinds) cases.push_back({std::string(f.name) + "_" + what, &f, how});
    return cases;
}

// Names in dir, the lock file left out.
std::vector<std::string> names_in(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename() != engine::report_lock_name) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ReportFileTable : public GoodFiles, public testing::WithParamInterface<report_case>
{
protected:
    // Makes what the case puts in the report's place; false when this user cannot.
    bool make_report(report_made_as how)
    {
        const std::filesystem::path report = dir / "dados.txt";
        switch (how) {
        case report_made_as::pipe:
            return ::mkfifo(report.c_str(), 0644) == 0;
        case report_made_as::directory:
            return std::filesystem::create_directory(report);
        case report_made_as::socket: {
            // Made under a short name and moved: a socket's path has room for about 100 bytes.
            const std::string short_path = "/tmp/ruzerur_socket_" + std::to_string(::getpid());
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strcpy(address.sun_path, short_path.c_str());
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            return bound && ::rename(short_path.c_str(), report.c_str()) == 0;
        }
        case report_made_as::device:
            // A node of the null device, which only root may make.
            return ::mknod(report.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
        case report_made_as::full_disk:
            write_file(report, old_report);
            return true;
        }
        return false;
    }

    const std::string old_report = "Relatório anterior\r\n";
};

TEST_P(ReportFileTable, FailsWithoutOpeningOrChangingTheReportAndLeavesNoFileBehind)
{
    const report_case& c = GetParam();
    if (!make_report(c.how)) GTEST_SKIP() << "this user cannot make the report's stand-in";
    struct stat before = {};
    ASSERT_EQ(::lstat((dir / "dados.txt").c_str(), &before), 0);
    const std::vector<std::string> names = names_in(dir);
    const int descriptors = test_support::open_descriptor_count();
    int shown = 0;
    {
        std::optional<test_support::file_size_limit> full;
        if (c.how == report_made_as::full_disk) full.emplace(100);
        ::alarm(60); // a hang ends the run as a failure rather than never
        try {
            c.format->run(state, dir, [&] { ++shown; });
            ADD_FAILURE() << "no error";
        } catch (const engine::data_error& e) {
            // Told apart from a bad input: the report is what could not be written.
            EXPECT_EQ(e.problem(), engine::data_problem::write_failed) << e.what();
            EXPECT_EQ(e.file(), dir / "dados.txt");
        }
        ::alarm(0);
    }
    EXPECT_EQ(test_support::open_descriptor_count(), descriptors);
    EXPECT_EQ(shown, 0);
    struct stat after = {};
    ASSERT_EQ(::lstat((dir / "dados.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    if (c.how == report_made_as::full_disk) {
        EXPECT_EQ(test_support::read_file(dir / "dados.txt"), old_report);
    }
    EXPECT_EQ(names_in(dir), names) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportFileTable, testing::ValuesIn(report_cases()),
                         [](const auto& row) { return row.param.name; });

} // namespace
