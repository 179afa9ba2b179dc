// grade_entry.cpp: the function of the grade module (ruzerur_grade.so) that ruzerur-cli calls.
#include "cli/grade_module.h"
#include "cli/grid_command.h"

extern "C" void ruzerur_cli_grade(const cli::options& o, const std::filesystem::path& data_dir)
{
    cli::run_grid(o, data_dir);
}
