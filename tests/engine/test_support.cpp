// test_support.cpp: temporary folders, fixture files and open-descriptor counts for engine tests.
#include "test_support.h"

#include <csignal>
#include <sstream>

#include "engine/core/app_state.h"
#include "engine/model/coefficients.h"

namespace test_support {

int open_descriptor_count()
{
    int count = 0;
    // Counts the entries of Linux's /proc/self/fd. The iterator's own open descriptor is counted
    // in every call, so counts taken before and after a run stay comparable.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Writes one file per kind 1 to 3, named area_code plus the kind's suffix. Each has 12 month
// lines: tag, c1, c2, eight zeros, then c11.
void write_coefficients(const std::filesystem::path& dir, std::string_view area_code, double base, double c2,
                        double eleventh, bool spread_kinds)
{
    static const char* const tags[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                       "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    for (int kind = 1; kind <= 3; ++kind) {
        std::ostringstream text;
        for (const char* tag : tags) {
            // With spread_kinds, c1 is base−1, base and base+1 for kinds 1, 2 and 3; for example,
            // base 25 gives 24, 25 and 26.
            text << tag << ' ' << (base + (spread_kinds ? kind - 2 : 0)) << ' ' << c2;
            for (int k = 3; k <= 10; ++k) text << " 0";
            text << ' ' << eleventh << "\r\n";
        }
        write_file(dir / (std::string(area_code) + std::string(engine::temperature_kinds[kind].file_suffix)),
                   text.str());
    }
}

void load_fixture_app(const std::filesystem::path& dir, engine::app_state& state)
{
    // The fixture folder's entries are copied into the test's own folder, so the test can change
    // them freely.
    std::filesystem::copy(data_dir() / "app", dir);
    // The area is selected before its coefficients are read.
    engine::select_area(state, 1);
    engine::read_coefficients(state, "mapi");
}

void temp_dir_test::SetUp()
{
    // Each test gets its own new folder, and the app state is initialised to point at it.
    dir = test_files::fresh_dir_for_current_test("ruzerur_tests");
    engine::init_app_state(state, dir);
}

void temp_dir_test::TearDown()
{
    std::filesystem::remove_all(dir);
}

file_size_limit::file_size_limit(rlim_t limit)
{
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    // Ignoring SIGXFSZ makes a write past the limit return an error instead of ending the process.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard limit is kept as it was.
    const rlimit low{limit, m_saved.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &low);
}

file_size_limit::~file_size_limit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    // Restores the limit before the signal handler, the reverse of the order the constructor set
    // them.
    std::signal(SIGXFSZ, m_handler);
}

std::string first_difference(std::string_view expected, std::string_view actual)
{
    std::size_t line = 1, start = 0;
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        if (i >= expected.size() || i >= actual.size() || expected[i] != actual[i]) {
            const auto line_of = [&](std::string_view s) {
                // Lines are split on '\n' only, so a '\r' stays visible at the end of the shown
                // line.
                const auto end = s.find('\n', start);
                // If one text has already ended, start is clamped to its size, which shows an
                // empty line.
                return std::string(
                    s.substr(std::min(start, s.size()), end == std::string_view::npos ? s.npos : end - start));
            };
            return "line " + std::to_string(line) + ":\n expected: " + line_of(expected) +
                   "\n actual:   " + line_of(actual);
        }
        // This runs only after the bytes matched, so a newline here is one in both texts.
        if (expected[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    return {};
}

} // namespace test_support
