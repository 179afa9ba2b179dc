// data_location.cpp: where the program finds the data files shipped with it, and where it writes
// its report.
#include "engine/files/data_location.h"

#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/app_state.h"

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

std::array<std::filesystem::path, 2> module_candidates(const std::filesystem::path& exe_dir, std::string_view file)
{
    return {exe_dir / file, exe_dir.parent_path() / installed_module_subdir / file};
}

bool folder_is_writable(const std::filesystem::path& dir)
{
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return false;
    // Writing and searching the folder are what creating or replacing a file in it takes; the
    // check follows the effective user and groups, as opening a file does, and read-only mounts.
    return ::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::filesystem::path choose_report_dir(const std::filesystem::path& exe_dir, const std::filesystem::path& data_dir,
                                        const std::filesystem::path& user_dir)
{
    if (!data_dir.empty() && data_dir == exe_dir && folder_is_writable(exe_dir)) return exe_dir;
    return user_dir;
}

} // namespace engine
