// report_file.h: the lock that keeps two copies of the program from writing and reading back the
// report at the same time. (The report itself is written through engine/files/output_file.h.)
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/core/app_state.h"

namespace engine {

/// Name of the lock file kept in the report folder.
inline constexpr std::string_view report_lock_name = ".dados.txt.lock";

/// An exclusive hold on the lock file of a report folder (created when missing and left there),
/// released when destroyed. Copies of the program that write their reports in the same folder
/// take turns: each waits for the other's hold to end, up to patience.
class report_lock
{
public:
    /// @throws data_error when the lock file cannot be opened or is not a regular file, or when
    /// another holder keeps it longer than patience. A file system that cannot lock at all gives
    /// no hold and no error.
    explicit report_lock(const std::filesystem::path& dir,
                         std::chrono::milliseconds patience = std::chrono::seconds(10));
    ~report_lock();
    report_lock(const report_lock&) = delete;
    report_lock& operator=(const report_lock&) = delete;

private:
    int m_fd = -1;
};

/// Runs write_report and then show_report with the lock of the report folder held, so that the
/// report shown is the one this run wrote, not one another copy wrote in between.
/// @throws data_error as report_lock, and whatever the two steps throw.
void write_and_show_report(const app_state& state, const std::function<void()>& write_report,
                           const std::function<void()>& show_report);

} // namespace engine
