// tool_test_support.cpp: temporary folders and file helpers for the data-tool tests.
#include "tool_test_support.h"

namespace tool_test {

void temp_dir_test::SetUp()
{
    dir = test_files::fresh_dir_for_current_test("ruzerur_tool_tests");
}

void temp_dir_test::TearDown()
{
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace tool_test
