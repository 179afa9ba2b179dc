// A table of broken inputs run through every reader that takes files: the station run, the point
// run, the series run and the coefficient load. Each must end in the engine's error with every
// file closed, nothing shown and the coefficient table as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/coefficients.h"
#include "engine/errors.h"
#include "engine/runs.h"
#include "engine/series.h"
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
         }},
        {"PointRun",
         "pontos.dat",
         {"-45.2", "-7.2", "120", "Nome do posto1"},
         true,
         500,
         "",
         [](engine::app_state& s, const std::filesystem::path& dir, const engine::show_report_fn& show) {
             engine::run_point_estimate(s, dir / "pontos.dat", show);
         }},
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
enum class made_as { content, directory, unreadable, pipe, endless_device };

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

class FailureTable : public test_support::temp_dir_test, public testing::WithParamInterface<failure_case>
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
        EXPECT_THROW(c.format->run(state, dir, [&] { ++shown; }), engine::data_error);
        ::alarm(0);
    }
    EXPECT_EQ(test_support::open_descriptor_count(), descriptors);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(state.coefficients.c == before.c) << "the coefficient table changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, FailureTable, testing::ValuesIn(all_cases()),
                         [](const auto& row) { return row.param.name; });

// The good files the table breaks are read without failing, so each case fails for its own fault.
TEST_F(FailureTable, GoodFilesOfEveryFormatAreRead)
{
    for (const file_format& f : formats()) {
        write_file(dir / f.file, good_file(f));
        int shown = 0;
        EXPECT_NO_THROW(f.run(state, dir, [&] { ++shown; })) << f.name;
        EXPECT_EQ(shown, f.counted ? 1 : 0) << f.name;
    }
}

} // namespace
