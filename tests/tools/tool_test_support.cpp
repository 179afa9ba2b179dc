// tool_test_support.cpp: temporary folders and file helpers for the data-tool tests.
#include "tool_test_support.h"

#include <fstream>
#include <iterator>

namespace tool_test {

void write_file(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void temp_dir_test::SetUp()
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    dir = std::filesystem::temp_directory_path() / "ruzerur_tool_tests" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

void temp_dir_test::TearDown()
{
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace tool_test
