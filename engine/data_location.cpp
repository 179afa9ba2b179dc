// data_location.cpp: where the program finds the data files shipped with it.
#include "engine/data_location.h"

#include <system_error>

#include "engine/app_state.h"

namespace engine {

bool holds_data_files(const std::filesystem::path& dir)
{
    std::error_code ec;
    const std::string code(area_table[2].code);
    return std::filesystem::is_regular_file(dir / (code + ".med"), ec);
}

std::filesystem::path find_data_dir(const std::filesystem::path& exe_dir)
{
    if (holds_data_files(exe_dir)) return exe_dir;
    const std::filesystem::path installed = exe_dir.parent_path() / installed_data_subdir;
    if (holds_data_files(installed)) return installed;
    return {};
}

} // namespace engine
