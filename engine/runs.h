// runs.h: the monthly estimation runs, from a list file to the report shown.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/app_state.h"
#include "engine/series.h"

namespace engine {

/// The registered stations of the selected area: reads app_dir / station_file, estimates every
/// station with the loaded coefficients, writes the monthly report for the selected area and
/// month, then calls show_report. Any failure ends the run with the error, every file it opened
/// closed; nothing is rolled back. @throws data_error.
void run_station_estimate(app_state& state, std::string_view station_file, const show_report_fn& show_report);

/// The same for the user's point file at path. @throws data_error.
void run_point_estimate(app_state& state, const std::filesystem::path& path, const show_report_fn& show_report);

} // namespace engine
