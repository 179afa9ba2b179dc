// data_location.h: where the program finds the data files shipped with it.
#pragma once

#include <filesystem>

namespace engine {

/// Folder of the data files below an installed program's prefix (prefix/share/ruzerur).
inline constexpr const char* installed_data_subdir = "share/ruzerur";

/// Where the data files are, for a program whose executable lies in exe_dir: exe_dir itself when
/// it holds them (the build tree, a copied portable folder), otherwise exe_dir/../share/ruzerur
/// when that holds them (an installed program). Empty when neither does.
std::filesystem::path find_data_dir(const std::filesystem::path& exe_dir);

/// True when dir holds the program's data files (the coefficient files of area 2 stand for them).
bool holds_data_files(const std::filesystem::path& dir);

} // namespace engine
