// special_files.h: what the tests of the writers put where a file is written: pipes, device nodes,
// read-only folders, full file systems. Free of any test framework, for the Qt tests as well.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace special_files {

/// What tells one file from another and what it is (lstat: a link is itself); all zero when nothing
/// is there.
struct file_id
{
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    friend bool operator==(const file_id&, const file_id&) = default;
};

file_id id_of(const std::filesystem::path& path);

/// The names in folder, hidden ones too.
std::set<std::string> entries(const std::filesystem::path& folder);

/// Makes a named pipe at path. Empty on success, otherwise why it could not.
std::string make_pipe(const std::filesystem::path& path);

/// Reads a named pipe to its end on a thread of its own, as a shell's reader would, from the moment
/// it is made: a writer may then open the pipe without waiting. bytes() returns what came once the
/// writer has closed it, or at once when no writer ever came (a test whose writer replaced the
/// pipe by mistake fails instead of waiting for ever).
class pipe_reader
{
public:
    explicit pipe_reader(const std::filesystem::path& pipe);
    ~pipe_reader();
    pipe_reader(const pipe_reader&) = delete;
    pipe_reader& operator=(const pipe_reader&) = delete;

    /// Call once the writer is done.
    std::string bytes();

private:
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::string m_bytes;
    std::thread m_thread;
};

/// Makes a node of the null device (character device 1, 3) at path, which takes and drops any
/// bytes written to it. Only root may make one, and only where the file system lets device nodes
/// be opened. Empty on success, otherwise why it could not (for the message of a skipped test).
std::string make_null_device(const std::filesystem::path& path);

/// Makes path (in this process's own mount namespace, root only) a mount point of itself, which no
/// rename can replace: a test that names a file of the system, such as /dev/null, as where a
/// program writes cannot destroy it should the program try to replace it (the program then fails
/// with EBUSY instead). Empty when done, or when there is no need (not root); otherwise why not.
std::string keep_from_replacement(const std::filesystem::path& path);

/// A small file system (tmpfs) mounted on an empty folder for as long as this lives, in a mount
/// namespace of this process's own (so nothing of it is seen outside the test and its children):
/// a full disk, on which writes past size bytes fail with ENOSPC. Only a process that may mount
/// (root, with CAP_SYS_ADMIN) gets one; skipped() says why not otherwise.
class scratch_mount
{
public:
    scratch_mount(const std::filesystem::path& folder, std::size_t size);
    ~scratch_mount();
    scratch_mount(const scratch_mount&) = delete;
    scratch_mount& operator=(const scratch_mount&) = delete;

    /// Why no file system could be mounted; empty when one is.
    const std::string& skipped() const { return m_skipped; }

private:
    std::filesystem::path m_folder;
    std::string m_skipped;
};

/// A folder in which no file can be made, for as long as this lives, its files still there: the
/// folder mounted again on itself read-only where the process may mount (root), otherwise the
/// folder without its write permission (which binds every user but root). skipped() says why
/// neither works.
class read_only_folder
{
public:
    explicit read_only_folder(const std::filesystem::path& folder);
    ~read_only_folder();
    read_only_folder(const read_only_folder&) = delete;
    read_only_folder& operator=(const read_only_folder&) = delete;

    const std::string& skipped() const { return m_skipped; }

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
    std::string m_skipped;
};

/// What stands where a writer under test writes.
enum class standing {
    nothing,
    regular_file,
    link_to_file,
    link_to_nothing,
    folder,
    pipe,
    link_to_pipe,
    device,
    link_to_device,
    read_only_folder, ///< a regular file in a folder where nothing can be made
    full_disk,        ///< a regular file that takes all the room of a small file system
};

/// Makes what stands at folder / name, folder made here: a regular file holds old (and, on the
/// full disk, as much more as the disk takes); a link points at a pipe, a device, a file holding
/// old or nothing, beside folder. skipped() says why it cannot be made here (a device node, a
/// mount), for the message of a skipped test.
class writer_target
{
public:
    writer_target(standing what, const std::filesystem::path& folder, const std::string& name, const std::string& old);
    ~writer_target();
    writer_target(const writer_target&) = delete;
    writer_target& operator=(const writer_target&) = delete;

    /// Where the writer is pointed.
    const std::filesystem::path& path() const { return m_path; }
    /// What takes the bytes when they go through a link: what it points at; else path().
    const std::filesystem::path& named() const { return m_named; }
    bool linked() const { return m_named != m_path; }

    const std::string& skipped() const { return m_skipped; }

    /// Ends the read-only state of the folder once the write is over, for the checks after it.
    void release();

private:
    std::filesystem::path m_path, m_named;
    std::string m_skipped;
    std::unique_ptr<scratch_mount> m_mount;
    std::unique_ptr<read_only_folder> m_read_only;
};

} // namespace special_files
