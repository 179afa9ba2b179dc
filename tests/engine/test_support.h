// test_support.h: temporary folders, fixture files and open-descriptor counts for engine tests.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/app_state.h"
#include "test_files.h"

namespace test_support {

/// Folder with the committed test inputs and expected reports.
inline std::filesystem::path data_dir()
{
    return TEST_DATA_DIR;
}

using test_files::read_file;
using test_files::write_file;

/// Number of file descriptors this process holds open.
int open_descriptor_count();

/// Coefficient files for area_code in dir: every kind and month gets c1 = base (+ kind offset when
/// spread_kinds), the given c2, and zero elsewhere; c11 = eleventh.
void write_coefficients(const std::filesystem::path& dir, std::string_view area_code, double base, double c2 = 0,
                        double eleventh = 0, bool spread_kinds = false);

/// Fills dir with the fixture app folder (tests/data/app: area-1 coefficients, stations, points,
/// anomalies), selects area 1 and loads its coefficients.
void load_fixture_app(const std::filesystem::path& dir, engine::app_state& state);

/// A fresh, empty folder per test, removed afterwards; state.app_dir points at it.
class temp_dir_test : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path dir;
    engine::app_state state;
};

/// Files may grow to no more than limit bytes while it lives, as on a full disk: a write past the
/// limit fails (EFBIG) instead of ending the process.
class file_size_limit
{
public:
    explicit file_size_limit(rlim_t limit);
    ~file_size_limit();
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

/// First line where two texts differ, for failure messages; empty when they are equal.
std::string first_difference(std::string_view expected, std::string_view actual);

} // namespace test_support
