// locations_fuzzer.cpp: a whole station or point run over any list file.
//
// Input: the first line chooses the run and the month: "S" for a station file, anything else
// for a point file, then the month (0 for all months, 1..12) as one byte counted modulo 13 from
// '0'. The rest is the list file. A run either fails with the engine's error, having shown
// nothing, or writes a report of 3 head lines and a heading plus one line per location for each
// kind, and shows it once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/app_state.h"
#include "engine/errors.h"
#include "engine/runs.h"
#include "engine/text.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzz::require;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto [head, content] = fuzz::split_first_line(input);
    const bool stations = !head.empty() && head[0] == 'S';
    const int month = head.size() > 1 ? static_cast<unsigned char>(head[1] - '0') % 13 : 0;

    // A model in which every term counts, so odd coordinates reach every part of the formatter.
    static const engine::coef_table coefficients = fuzz::sample_coefficients();
    // One state for all inputs, as in the program: a run overwrites what it reports. Building
    // its tables anew each time would cost more than the run.
    static engine::app_state state;
    engine::init_app_state(state, fuzz::scratch_dir());
    engine::select_month(state, month);
    state.coefficients = coefficients;
    const auto report_path = engine::report_file_path(state);

    int shown = 0;
    std::string report;
    const auto show = [&] {
        ++shown;
        report = fuzz::read_whole(report_path);
    };
    try {
        if (stations) {
            fuzz::write_scratch("fz_postos.pst", content);
            engine::run_station_estimate(state, "fz_postos.pst", show);
        } else {
            engine::run_point_estimate(state, fuzz::write_scratch("pontos.dat", content), show);
        }
    } catch (const engine::data_error&) {
        require(shown == 0, "a failed run showed its report");
        fuzz::require_no_open_files();
        return 0;
    }
    fuzz::require_no_open_files();

    require(shown == 1, "a run did not show its report once");
    const int count = state.locations.count;
    require(count >= 0 && count <= engine::max_locations, "a list count beyond capacity");
    require(engine::is_valid_utf8(report), "a report that is not UTF-8");
    require(fuzz::count_crlf_lines(report) == static_cast<std::size_t>(3 + 3 * (count + 1)),
            "a report with the wrong number of lines");
    return 0;
}
