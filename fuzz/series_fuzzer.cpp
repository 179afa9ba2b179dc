// series_fuzzer.cpp: a whole series run over any anomaly file and any typed coordinates.
//
// Input: the first line holds the longitude, latitude, altitude and place name as typed,
// separated by '|' (missing ones take ordinary values); the rest is the anomaly file. A run
// either fails with the engine's error, having shown nothing, or writes a report of eight head
// lines and one line per row and shows it once, for a place on the Earth, and every temperature in
// it is finite and the one the series table holds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/app_state.h"
#include "engine/files/folders.h"
#include "engine/files/report_writer.h"
#include "engine/model/series.h"
#include "engine/text/errors.h"
#include "engine/text/text.h"
#include "engine/text/value_checks.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzz::require;

// The typed texts as the series window hands them over: UTF-8, on one line.
std::vector<std::string> typed_fields(std::string_view line)
{
    std::vector<std::string> fields{"-38.5", "-6.25", "250", "Local"};
    for (std::size_t i = 0; i < fields.size() && !line.empty(); ++i) {
        const auto bar = line.find('|');
        std::string field = engine::to_utf8(line.substr(0, bar));
        std::erase(field, '\r');
        fields[i] = field;
        line = bar == std::string_view::npos ? std::string_view{} : line.substr(bar + 1);
    }
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto [head, content] = fuzz::split_first_line(input);
    const auto fields = typed_fields(head);

    static const engine::coef_table coefficients = fuzz::sample_coefficients();
    // One state for all inputs, as in the program: a run overwrites what it reports. Building
    // its tables anew each time would cost more than the run.
    static engine::app_state state;
    engine::init_app_state(state, fuzz::scratch_dir());
    state.coefficients = coefficients;
    fuzz::write_scratch(engine::anomaly_file_name, content);
    const auto report_path = engine::report_file_path(state);

    int shown = 0;
    std::string report;
    const auto show = [&] {
        ++shown;
        report = fuzz::read_whole(report_path);
    };
    try {
        engine::run_series_estimate(state, fields[0], fields[1], fields[2], fields[3], show);
    } catch (const engine::data_error&) {
        require(shown == 0, "a failed run showed its report");
        fuzz::require_no_open_files();
        return 0;
    }
    fuzz::require_no_open_files();

    require(shown == 1, "a run did not show its report once");
    const int count = state.anomalies.count;
    require(count >= 0 && count <= engine::max_series_rows, "a row count beyond capacity");
    for (int i = 1; i <= count; ++i) {
        const int month = state.anomalies.month[static_cast<std::size_t>(i)];
        require(month >= 1 && month <= engine::month_count, "a row month outside 1..12");
    }
    require(engine::is_valid_utf8(report), "a report that is not UTF-8");
    require(fuzz::count_crlf_lines(report) == static_cast<std::size_t>(8 + count),
            "a report with the wrong number of lines");
    const auto number = [](const std::string& text) { return engine::parse_number(text).value_or(NAN); };
    require(engine::is_plausible_place(number(fields[0]), number(fields[1]), number(fields[2])),
            "a series for a place that is not on the Earth");
    std::size_t line = 0;
    for (int i = 1; i <= count; ++i) {
        for (int skip = i == 1 ? 8 : 1; skip > 0; --skip) line = report.find("\r\n", line) + 2;
        const std::string_view row(report.data() + line, report.find("\r\n", line) - line);
        std::vector<std::string_view> words; // year, month and the three temperatures
        for (std::size_t at = row.find_first_not_of(' '); at != std::string_view::npos;
             at = row.find_first_not_of(' ', at)) {
            const auto end = row.find(' ', at);
            words.push_back(row.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
            at = end;
        }
        require(words.size() == 5, "a series row without five numbers");
        for (int kind = 1; kind <= engine::kind_count; ++kind) {
            const double t = state.series.at(i, kind);
            require(std::isfinite(t), "a series temperature that is not finite");
            require(words[static_cast<std::size_t>(kind + 1)] ==
                        engine::format_picture(t, engine::series_temperature_picture),
                    "a series temperature that is not the table's");
        }
    }
    return 0;
}
