// report_file.h: the report file written whole or not at all, and the lock that keeps two copies
// of the program from writing and reading back the report at the same time.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/app_state.h"

namespace engine {

/// A file that takes the place of its target only once written whole. The bytes go to a new
/// hidden file beside the target (".dados.txt.XXXXXX"), which commit() flushes to the disk and
/// renames over the target; until then the target keeps what it held. A file that is given up
/// (destroyed before commit, or after a failed write) is removed.
///
/// A target that is a symbolic link is replaced by the new file, never written through: the link's
/// own target is left as it was.
class atomic_file
{
public:
    /// Refuses a target that exists and is not a regular file or a symbolic link (a folder, a
    /// pipe, a device, a socket), without opening it; then creates the temporary file with the
    /// mode of any newly created file (0666 less the umask).
    /// @throws data_error when the target is refused or the temporary file cannot be created.
    explicit atomic_file(const std::filesystem::path& target);
    ~atomic_file();
    atomic_file(const atomic_file&) = delete;
    atomic_file& operator=(const atomic_file&) = delete;

    /// Appends bytes to the temporary file. @throws data_error when they cannot all be written
    /// (a full disk).
    void write(std::string_view bytes);

    /// Flushes the temporary file to the disk, closes it and renames it over the target.
    /// @throws data_error when any of these fails; the temporary file is then removed.
    void commit();

private:
    void discard() noexcept;

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    int m_fd = -1;
};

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
