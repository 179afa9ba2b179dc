// locations_fuzzer.cpp: a whole station or point run over any list file, with anything in the
// report's place and any size of coefficients.
//
// Input: the first line chooses the run: its first byte is "S" for a station file, anything else
// for a point file; its second byte the month (0 for all months, 1..12), counted modulo 13 from
// '0'; its third byte what stands where the report goes: "F" a pipe, "D" a folder, "L" a symbolic
// link to another file, "Z" an earlier report on a disk that takes no more than 2 KB, anything else
// an earlier report. After a space, a number multiplies every coefficient (1e308 makes them
// overflow). The rest is the list file.
//
// A run either fails with the engine's error, having shown nothing and left what stood in the
// report's place as it was, or replaces it with a report of 3 head lines and a heading plus one
// line per location for each kind, shows it once, and every number in it is finite and the
// model's own. No file of the run's is left behind either way.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/app_state.h"
#include "engine/files/folders.h"
#include "engine/files/report_file.h"
#include "engine/files/report_writer.h"
#include "engine/model/coefficients.h"
#include "engine/reports/monthly_report.h"
#include "engine/reports/runs.h"
#include "engine/text/errors.h"
#include "engine/text/text.h"
#include "engine/text/value_checks.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzz::require;

const std::string old_report = "relat\xC3\xB3rio anterior\r\n";
const std::string link_target_text = "outro arquivo\r\n";

// Puts what the input asks for in the report's place.
void make_report_place(const std::filesystem::path& report, char how)
{
    std::error_code ec;
    std::filesystem::remove_all(report, ec);
    switch (how) {
    case 'F':
        require(::mkfifo(report.c_str(), 0644) == 0, "cannot make a pipe");
        break;
    case 'D':
        std::filesystem::create_directory(report);
        break;
    case 'L':
        fuzz::write_scratch("outro.txt", link_target_text);
        std::filesystem::create_symlink("outro.txt", report);
        break;
    default:
        fuzz::write_scratch(report.filename().string(), old_report);
        break;
    }
}

// Files may grow to no more than limit bytes while it lives, as on a full disk.
class file_size_limit
{
public:
    explicit file_size_limit(bool active)
    {
        if (!active) return;
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit low{2048, m_saved.rlim_max};
        m_active = ::setrlimit(RLIMIT_FSIZE, &low) == 0;
    }
    ~file_size_limit()
    {
        if (!m_active) return;
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

private:
    bool m_active = false;
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// No temporary report of a run is left in the folder.
void require_no_temporary_files(const std::filesystem::path& dir)
{
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        require(name == engine::report_lock_name || name.rfind(".dados.txt.", 0) != 0, "a temporary report was left");
    }
}

// What stood in the report's place is still there, as it was.
void require_report_place_kept(const std::filesystem::path& report, char how)
{
    const auto status = std::filesystem::symlink_status(report);
    switch (how) {
    case 'F':
        require(status.type() == std::filesystem::file_type::fifo, "the pipe in the report's place changed");
        break;
    case 'D':
        require(status.type() == std::filesystem::file_type::directory, "the folder in the report's place changed");
        break;
    case 'L':
        require(status.type() == std::filesystem::file_type::symlink, "the link in the report's place changed");
        break;
    default:
        require(fuzz::read_whole(report) == old_report, "a failed run changed the earlier report");
        break;
    }
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const auto end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return parts;
        at = end + separator.size();
    }
}

// The first n words of a line, the name after them aside.
std::vector<std::string_view> words(std::string_view line, std::size_t n)
{
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (out.size() < n && at < line.size()) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string_view::npos) break;
        const auto end = line.find(' ', at);
        out.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        at = end == std::string_view::npos ? line.size() : end;
    }
    return out;
}

std::string trimmed(std::string text)
{
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// Every number of the report's location lines is finite and the one the model gives.
void require_model_values(const engine::app_state& state, std::string_view report)
{
    const std::vector<std::string_view> lines = split(report, "\r\n");
    const engine::location_list& list = state.locations;
    const bool all_months = state.month == 0;
    for (int kind = 1; kind <= engine::kind_count; ++kind) {
        const std::size_t heading = 3 + static_cast<std::size_t>((kind - 1) * (list.count + 1));
        for (int i = 1; i <= list.count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const double lon = list.lon[at], lat = list.lat[at], alt = list.alt[at];
            require(engine::is_plausible_place(lon, lat, alt), "a report holds a place that is not on the Earth");
            std::vector<std::string> expected{engine::format_picture(lon, engine::coordinate_picture),
                                              engine::format_picture(lat, engine::coordinate_picture),
                                              engine::format_picture(alt, engine::altitude_picture)};
            for (int month = all_months ? 1 : state.month; month <= (all_months ? 12 : state.month); ++month) {
                const double t = engine::evaluate_model(state.coefficients, kind, month, lon, lat, alt);
                require(std::isfinite(t), "a report holds a temperature that is not finite");
                expected.push_back(trimmed(engine::format_picture(t, engine::temperature_picture)));
            }
            const auto found = words(lines.at(heading + at), expected.size());
            require(found.size() == expected.size(), "a location line with too few numbers");
            for (std::size_t w = 0; w < expected.size(); ++w)
                require(found[w] == expected[w], "a number in the report is not the model's");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto [head, content] = fuzz::split_first_line(input);
    const bool stations = !head.empty() && head[0] == 'S';
    const int month = head.size() > 1 ? static_cast<unsigned char>(head[1] - '0') % 13 : 0;
    const char place = head.size() > 2 ? head[2] : 'R';
    double scale = 1;
    if (const auto space = head.find(' '); space != std::string_view::npos)
        scale = engine::parse_number(head.substr(space + 1)).value_or(1);

    // A model in which every term counts, so odd coordinates reach every part of the formatter.
    static const engine::coef_table coefficients = fuzz::sample_coefficients();
    // One state for all inputs, as in the program: a run overwrites what it reports. Building
    // its tables anew each time would cost more than the run.
    static engine::app_state state;
    engine::init_app_state(state, fuzz::scratch_dir());
    engine::select_month(state, month);
    state.coefficients = coefficients;
    if (scale != 1)
        for (auto& kind : state.coefficients.c)
            for (auto& k : kind)
                for (double& c : k) c *= scale;
    const auto report_path = engine::report_file_path(state);
    make_report_place(report_path, place);
    const std::string list_name = stations ? "fz_postos.pst" : "pontos.dat";
    const auto list_path = fuzz::write_scratch(list_name, content);

    int shown = 0;
    std::string report;
    const auto show = [&] {
        ++shown;
        report = fuzz::read_whole(report_path);
    };
    bool failed = false;
    {
        const file_size_limit full_disk(place == 'Z');
        try {
            if (stations)
                engine::run_station_estimate(state, list_name, show);
            else
                engine::run_point_estimate(state, list_path, show);
        } catch (const engine::data_error&) {
            failed = true;
        }
    }
    fuzz::require_no_open_files();
    require_no_temporary_files(fuzz::scratch_dir());
    if (failed) {
        require(shown == 0, "a failed run showed its report");
        require_report_place_kept(report_path, place);
        return 0;
    }

    require(place != 'F' && place != 'D', "a run wrote its report over a pipe or a folder");
    require(std::filesystem::is_regular_file(std::filesystem::symlink_status(report_path)),
            "the report is not a regular file");
    if (place == 'L')
        require(fuzz::read_whole(fuzz::scratch_dir() / "outro.txt") == link_target_text,
                "the report was written through a link");
    require(shown == 1, "a run did not show its report once");
    const int count = state.locations.count;
    require(count >= 0 && count <= engine::max_locations, "a list count beyond capacity");
    require(engine::is_valid_utf8(report), "a report that is not UTF-8");
    require(fuzz::count_crlf_lines(report) == static_cast<std::size_t>(3 + 3 * (count + 1)),
            "a report with the wrong number of lines");
    require_model_values(state, report);
    return 0;
}
