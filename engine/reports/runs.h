// runs.h: the monthly estimation runs, from a list file to the report shown.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/app_state.h"
#include "engine/model/series.h"

namespace engine {

/// The registered stations of the selected area: reads app_dir / station_file, estimates every
/// station with the loaded coefficients, writes the monthly report for the selected area and
/// month, then calls show_report. The report folder's lock is held from the writing of the report
/// until show_report returns, so that another copy of the program cannot replace the report before
/// it is shown. Any failure ends the run with the error, every file it opened closed; the report
/// is replaced only when written whole, and nothing else is rolled back. @throws data_error.
void run_station_estimate(app_state& state, std::string_view station_file, const show_report_fn& show_report);

/// The same for the user's point file at path. @throws data_error.
void run_point_estimate(app_state& state, const std::filesystem::path& path, const show_report_fn& show_report);

} // namespace engine
