// data_location.h: where the program finds the data files shipped with it, and where it writes
// its report.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>

namespace engine {

/// Folder of the data files below an installed program's prefix (prefix/share/ruzerur).
inline constexpr const char* installed_data_subdir = "share/ruzerur";

/// Where the data files are, for a program whose executable lies in exe_dir: exe_dir itself when
/// it holds them (the build tree, a copied portable folder), otherwise exe_dir/../share/ruzerur
/// when that holds them (an installed program). Empty when neither does.
std::filesystem::path find_data_dir(const std::filesystem::path& exe_dir);

/// Folder of the program's modules (shared objects it loads when a window or a command first needs
/// them) below an installed program's prefix: a folder of their own, so that no package runs
/// ldconfig for them.
inline constexpr const char* installed_module_subdir = "lib/ruzerur/modules";

/// Where the module named file may lie, for a program whose executable lies in exe_dir, in the
/// order to try: beside the executable (the build tree, a copied portable folder), then in
/// exe_dir/../lib/ruzerur/modules (an installed program).
std::array<std::filesystem::path, 2> module_candidates(const std::filesystem::path& exe_dir, std::string_view file);

/// True when dir holds the program's data files (the coefficient files of area 2 stand for them).
bool holds_data_files(const std::filesystem::path& dir);

/// True when this process may create and replace files in dir (its permissions for this user,
/// a read-only mount). False when dir does not exist.
bool folder_is_writable(const std::filesystem::path& dir);

/// Where the report "dados.txt" is written, for a program whose executable lies in exe_dir and
/// whose data files were found in data_dir (see find_data_dir): the program's own folder when the
/// data came from there and it can be written (the build tree, a portable copy); otherwise
/// user_dir, the user's own data folder (an installed program, whose bin/ is never written, not
/// even by root; a program folder the user cannot write). user_dir need not exist yet: it is
/// made when the first report is written (prepare_report_file_path). Empty only when user_dir is
/// empty and the program's folder cannot take the report.
std::filesystem::path choose_report_dir(const std::filesystem::path& exe_dir, const std::filesystem::path& data_dir,
                                        const std::filesystem::path& user_dir);

} // namespace engine
