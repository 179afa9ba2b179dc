// runs.cpp: the monthly estimation runs, from a list file to the report shown.
#include "engine/reports/runs.h"

#include "engine/files/report_file.h"
#include "engine/model/locations.h"
#include "engine/reports/monthly_report.h"

namespace engine {

namespace {

void estimate_and_report(app_state& state, const show_report_fn& show_report)
{
    // Estimation runs before write_and_show_report, so the report is built from the freshly
    // estimated list.
    estimate_locations(state);
    write_and_show_report(
        state,
        [&] {
            write_monthly_report(state);
            // last_report is set only after write_monthly_report returns, so a failed write leaves
            // the previous kind recorded.
            state.last_report = report_kind::monthly;
        },
        show_report);
}

} // namespace

void run_station_estimate(app_state& state, std::string_view station_file, const show_report_fn& show_report)
{
    // The list is read into state first; the two runs differ only in which reader fills it.
    read_station_list(state, station_file);
    estimate_and_report(state, show_report);
}

void run_point_estimate(app_state& state, const std::filesystem::path& path, const show_report_fn& show_report)
{
    read_point_list(state, path);
    estimate_and_report(state, show_report);
}

} // namespace engine
