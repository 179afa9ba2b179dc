// grade_module.h: grade comes in a module of its own (ruzerur_grade.so) with the rasters and GDAL
// under it, loaded only when grade runs: the other commands do not load GDAL and the hundred
// libraries under it, which would take most of a short call's time.
#pragma once

#include <filesystem>

#include "cli/options.h"

namespace cli {

/// Name of the grade module, and of its function that runs grade
/// (void (const options&, const std::filesystem::path&), see run_grid in grid_command.h).
inline constexpr const char* grade_module_file = "ruzerur_grade.so";
inline constexpr const char* grade_module_entry = "ruzerur_cli_grade";

/// grade through the module beside the executable or in the install's lib/ruzerur/modules/: see
/// run_grid. @throws input_error (also when the module cannot be loaded), engine::data_error.
void run_grid_module(const options& o, const std::filesystem::path& data_dir);

} // namespace cli
