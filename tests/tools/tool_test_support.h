// tool_test_support.h: temporary folders and file helpers for the data-tool tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace tool_test {

/// Folder of the committed fixtures of these tests.
inline std::filesystem::path fixture_dir()
{
    return TOOLS_TEST_DATA_DIR;
}

/// The project's data/ folder, with the shipped files.
inline std::filesystem::path shipped_dir()
{
    return SHIPPED_DATA_DIR;
}

/// Writes bytes to path, replacing it.
void write_file(const std::filesystem::path& path, std::string_view bytes);

/// The whole file as bytes.
std::string read_file(const std::filesystem::path& path);

/// A fresh, empty folder per test, removed afterwards.
class temp_dir_test : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path dir;
};

} // namespace tool_test
