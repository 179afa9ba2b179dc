// app_state.cpp: start-up values and selection of area and month.
#include "engine/app_state.h"

#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>

#include "engine/errors.h"
#include "engine/system_text.h"

namespace engine {

// Creates dir and any missing parents, parents first, each with mode 0700 (less the umask).
// Folders that already exist keep their mode. Returns 0 on success or an errno code; an empty path
// is 0, and an existing non-folder gives ENOTDIR.
int make_private_folders(const std::filesystem::path& dir)
{
    if (dir.empty()) return 0;
    struct stat info = {};
    if (::stat(dir.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    // errno is read right after stat, before anything else can change it.
    if (errno != ENOENT) return errno;
    // The recursion stops at the root, whose parent is itself, or at a relative path's empty
    // parent.
    if (const std::filesystem::path parent = dir.parent_path(); parent != dir)
        if (const int code = make_private_folders(parent)) return code;
    // Another copy of the program may make it at the same moment.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    return 0;
}

void init_app_state(app_state& state, const std::filesystem::path& app_dir, const std::filesystem::path& report_dir)
{
    state.app_dir = app_dir;
    // An empty report folder falls back to the application folder.
    state.report_dir = report_dir.empty() ? app_dir : report_dir;
    state.month = 0;
    // Area 2 is the default, set through select_area so that area_code matches it.
    select_area(state, 2);
}

void select_area(app_state& state, int area)
{
    // area_table is indexed by the area number itself, from 1 to area_count.
    if (area < 1 || area > area_count) throw std::out_of_range("area " + std::to_string(area));
    state.area = area;
    state.area_code = std::string(area_table[static_cast<std::size_t>(area)].code);
}

void select_month(app_state& state, int month)
{
    // Month 0 is accepted, along with 1 to month_count.
    if (month < 0 || month > month_count) throw std::out_of_range("month " + std::to_string(month));
    state.month = month;
}

int area_of_code(std::string_view code)
{
    for (int area = 1; area <= area_count; ++area)
        if (area_table[static_cast<std::size_t>(area)].code == code) return area;
    // 0 means no area has this code; select_area would reject it.
    return 0;
}

std::filesystem::path data_file_path(const app_state& state, std::string_view file_name)
{
    return state.app_dir / file_name;
}

std::filesystem::path report_file_path(const app_state& state)
{
    // Falls back again for a state whose report_dir was set without init_app_state.
    return (state.report_dir.empty() ? state.app_dir : state.report_dir) / report_file_name;
}

std::filesystem::path prepare_report_file_path(const app_state& state)
{
    const std::filesystem::path path = report_file_path(state);
    const std::filesystem::path dir = path.parent_path();
    // A failure becomes a data_error naming the folder and the system's text for the code.
    if (const int code = make_private_folders(dir))
        throw data_error(dir.string() + ": não foi possível criar a pasta do relatório: " + system_error_text(code));
    return path;
}

} // namespace engine
