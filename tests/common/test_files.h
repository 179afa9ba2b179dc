// test_files.h: files and per-test temporary folders shared by the GoogleTest suites.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test_files {

/// Writes bytes to path, replacing it.
void write_file(const std::filesystem::path& path, std::string_view bytes);

/// The whole file as bytes.
std::string read_file(const std::filesystem::path& path);

/// A fresh, empty folder under the temporary directory / root, named after the running test
/// (suite and name; parameterised names are flattened), so parallel tests never share one.
std::filesystem::path fresh_dir_for_current_test(std::string_view root);

} // namespace test_files
