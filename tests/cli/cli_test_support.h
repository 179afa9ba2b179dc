// cli_test_support.h: ruzerur-cli run as a subprocess from a folder of its own with the fixture
// data beside it, for the command-line tests.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include <gtest/gtest.h>

#include "test_files.h"

namespace cli_test {

using test_files::read_file;
using test_files::write_file;

/// What a run gave.
struct run_result
{
    int status = -1; ///< exit status, or -1 when the program did not exit normally
    std::string out, err;
};

/// Committed test inputs and expected reports, and the data shipped beside the program.
std::filesystem::path test_data_dir();
std::filesystem::path shipped_data_dir();

/// A fresh folder per test holding bin/ruzerur-cli (a link to the built program, or a copy) and,
/// beside it, the data it reads: the area-1 fixture of tests/data/app (coefficients, stations,
/// anomalies) and the shipped files of areas 2 and 3 and the state outlines. Runs start in dir.
class cli_fixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs the program with args, input on its standard input, in dir; as the user "nobody" when
    /// as_nobody (for root, who may read every file).
    run_result run(const std::vector<std::string>& args, std::string_view input = {}, bool as_nobody = false) const;

    /// Starts the program with args in dir, its standard input, output and error the descriptors
    /// given (-1: left closed), after prepare has run in the new process; returns the process.
    pid_t start(const std::vector<std::string>& args, int in, int out, int err,
                const std::function<void()>& prepare = {}) const;

    /// Waits up to 60 s for a process start gave: its exit status, or -1 when a signal ended it
    /// (its number in *signal).
    static int wait_for(pid_t child, int* signal = nullptr);

    std::filesystem::path dir;  ///< the test's folder, where runs start
    std::filesystem::path data; ///< dir / "bin": the program and its data files
};

/// The fixture's points (tests/data/app/pontos.dat) as read by the window run with area 1 and a
/// month, through the engine: the report the window writes.
std::string window_point_report(const std::filesystem::path& point_file, int month);

/// Lines of a CR LF text without their line ends.
std::vector<std::string> lines_of(std::string_view text);

/// The fields of a line split at separator (no quotes).
std::vector<std::string> split(std::string_view line, char separator);

} // namespace cli_test
