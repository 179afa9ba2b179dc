// folders.cpp: the paths of the data files and of the report, and the user's folders made.
#include "engine/files/folders.h"

#include <sys/stat.h>

#include <cerrno>

#include "engine/text/errors.h"
#include "engine/text/system_text.h"

namespace engine {

int make_private_folders(const std::filesystem::path& dir)
{
    if (dir.empty()) return 0;
    struct stat info = {};
    if (::stat(dir.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    if (const std::filesystem::path parent = dir.parent_path(); parent != dir)
        if (const int code = make_private_folders(parent)) return code;
    // Another copy of the program may make it at the same moment.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    return 0;
}

std::filesystem::path data_file_path(const app_state& state, std::string_view file_name)
{
    return state.app_dir / file_name;
}

std::filesystem::path report_file_path(const app_state& state)
{
    return (state.report_dir.empty() ? state.app_dir : state.report_dir) / report_file_name;
}

std::filesystem::path prepare_report_file_path(const app_state& state)
{
    const std::filesystem::path path = report_file_path(state);
    const std::filesystem::path dir = path.parent_path();
    if (const int code = make_private_folders(dir))
        throw data_error(data_problem::write_failed, dir,
                         dir.string() + ": não foi possível criar a pasta do relatório: " + system_error_text(code));
    return path;
}

} // namespace engine
