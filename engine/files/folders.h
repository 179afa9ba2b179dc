// folders.h: where the data files are read and the report is written, and the folders the program
// makes for its user's data.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/app_state.h"

namespace engine {

/// Path of a data file kept in app_dir.
std::filesystem::path data_file_path(const app_state& state, std::string_view file_name);

/// Path of the report "dados.txt" in report_dir (app_dir while report_dir is empty).
std::filesystem::path report_file_path(const app_state& state);

/// Makes dir and the folders above it that do not exist yet, each readable by its owner alone
/// (0700, as the XDG base directories ask of the folders a program makes for its user's data);
/// folders that exist keep their permissions. Returns 0, or the errno of the first that could not
/// be made (ENOTDIR when something in the way is not a folder).
int make_private_folders(const std::filesystem::path& dir);

/// report_file_path, after making report_dir (and the folders above it) when it does not exist
/// yet, with make_private_folders: the user's data folder is made by the first report written
/// there. @throws data_error when the folder cannot be made.
std::filesystem::path prepare_report_file_path(const app_state& state);

} // namespace engine
