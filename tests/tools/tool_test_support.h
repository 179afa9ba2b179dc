// tool_test_support.h: temporary folders and file helpers for the data-tool tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "test_files.h"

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

using test_files::read_file;
using test_files::write_file;

/// A fresh, empty folder per test, removed afterwards.
class temp_dir_test : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path dir;
};

} // namespace tool_test
