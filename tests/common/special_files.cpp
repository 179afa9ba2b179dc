// special_files.cpp: pipes, device nodes, read-only folders and full file systems for the tests.
#include "special_files.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace special_files {

namespace {

// errno is read here, so call this right after the failing call, before anything else can change
// it.
std::string failed(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Moves this process into a mount namespace of its own, once, with nothing shared back, so its
// mounts are seen by it and its children alone and end with them. Empty when done.
const std::string& own_mount_namespace()
{
    // The static lambda runs on the first call only, so later calls neither unshare again nor
    // retry after a failure; they return the same problem, and every mount helper shares one
    // namespace.
    static const std::string problem = []() -> std::string {
        if (::geteuid() != 0) return "only root may mount a file system";
        if (::unshare(CLONE_NEWNS) != 0) return failed("unshare(CLONE_NEWNS)");
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failed("mount --make-rprivate /");
        return {};
    }();
    return problem;
}

} // namespace

// lstat looks at a symlink itself rather than its target; a path that cannot be read gives a
// value-initialized file_id.
file_id id_of(const std::filesystem::path& path)
{
    struct stat info = {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    return {info.st_dev, info.st_ino, info.st_mode, info.st_size};
}

// The set returns the names sorted; directory_iterator without an error code throws if folder
// cannot be opened.
std::set<std::string> entries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// Empty on success and otherwise the reason, as with every helper here: a non-empty string means
// the case cannot be set up.
std::string make_pipe(const std::filesystem::path& path)
{
    return ::mkfifo(path.c_str(), 0644) == 0 ? std::string() : failed("mkfifo");
}

// A read-only open with O_NONBLOCK succeeds even when no writer has opened the pipe yet, where a
// blocking open would wait for one.
pipe_reader::pipe_reader(const std::filesystem::path& pipe)
    : m_fd(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
{
    m_thread = std::thread([this] {
        bool writer_came = false;
        while (m_fd >= 0) {
            pollfd poll_fd{m_fd, POLLIN, 0};
            ::poll(&poll_fd, 1, 20);
            char block[65536];
            // With nothing to read, read gives -1 while a writer holds the pipe open and 0 when
            // none does.
            const ssize_t got = ::read(m_fd, block, sizeof block);
            if (got > 0) {
                m_bytes.append(block, static_cast<std::size_t>(got));
                writer_came = true;
                continue;
            }
            // A pipe that never had a writer hangs up nothing: the stop flag ends the wait then.
            if (got == 0 && (poll_fd.revents & POLLHUP)) break;
            // Once stopped, the loop ends at once if no writer ever came; otherwise it ends only
            // at end of file, so bytes sent before the writer closed are not lost.
            if (m_stop && (!writer_came || got == 0)) break;
        }
    });
}

// Calls bytes so the thread is joined and the descriptor closed before the object goes away.
pipe_reader::~pipe_reader()
{
    bytes();
}

// The join comes before the close, so the thread never reads a closed descriptor. A second call
// skips both and returns the same bytes.
std::string pipe_reader::bytes()
{
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    return m_bytes;
}

// The open checks that the node can actually be used on this file system; a node that cannot be
// opened is unlinked, so no leftover remains.
std::string make_null_device(const std::filesystem::path& path)
{
    if (::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        return failed("mknod (only root may make a device node)");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        const std::string why = failed("open of a device node (a file system mounted nodev?)");
        ::unlink(path.c_str());
        return why;
    }
    ::close(fd);
    return {};
}

// A file bind-mounted on itself is a mount point, so a rename onto that path or an unlink of it
// fails with EBUSY while the mount stands in this namespace.
std::string keep_from_replacement(const std::filesystem::path& path)
{
    if (::geteuid() != 0) return {}; // only root may replace a file of the system
    if (const std::string& problem = own_mount_namespace(); !problem.empty()) return problem;
    if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) return failed("mount --bind");
    return {};
}

// A tmpfs of size bytes with mode 0777, so a run as another user can write there too. If the
// namespace or the mount fails, m_skipped holds why and the destructor unmounts nothing.
scratch_mount::scratch_mount(const std::filesystem::path& folder, std::size_t size)
    : m_folder(folder), m_skipped(own_mount_namespace())
{
    if (!m_skipped.empty()) return;
    const std::string options = "size=" + std::to_string(size) + ",mode=0777";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) m_skipped = failed("mount -t tmpfs");
}

scratch_mount::~scratch_mount()
{
    // MNT_DETACH unmounts even while files on the tmpfs are still open.
    if (m_skipped.empty()) ::umount2(m_folder.c_str(), MNT_DETACH);
}

// Root ignores permission bits, so for root the folder is made read-only by a bind mount remounted
// read-only; other users get chmod 0555.
read_only_folder::read_only_folder(const std::filesystem::path& folder) : m_folder(folder)
{
    if (::geteuid() == 0) {
        m_skipped = own_mount_namespace();
        if (!m_skipped.empty()) return;
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            m_skipped = failed("mount --bind");
            return;
        }
        // Set before the remount, so the destructor undoes the bind even when the remount fails.
        m_mounted = true;
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            m_skipped = failed("mount -o remount,bind,ro");
        return;
    }
    if (::chmod(folder.c_str(), 0555) != 0) m_skipped = failed("chmod");
}

read_only_folder::~read_only_folder()
{
    // chmod 0755 runs in both cases and gives back write access to a folder the non-root path made
    // 0555.
    if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    ::chmod(m_folder.c_str(), 0755);
}

namespace {

void write_bytes(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are written before
    // the next step; errors are not reported.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Appends to path until its file system is full.
void fill(const std::filesystem::path& path)
{
    // Writes 4096-byte blocks until a write fails or writes nothing, as on the full tmpfs; a file
    // that cannot be opened is left as it is.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const std::string block(4096, 'v');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
}

} // namespace

// m_path is where the program will write. m_named is the file a link there points to, and stays
// m_path when nothing is linked.
writer_target::writer_target(standing what, const std::filesystem::path& folder, const std::string& name,
                             const std::string& old)
    : m_path(folder / name), m_named(m_path)
{
    std::filesystem::create_directories(folder);
    // Link targets are made in folder's parent, with a prefix for each kind, for example outro_
    // followed by the name.
    const std::filesystem::path beside = folder.parent_path();
    switch (what) {
    case standing::nothing:
        break;
    case standing::regular_file:
        write_bytes(m_path, old);
        break;
    case standing::link_to_file:
        m_named = beside / ("outro_" + name);
        write_bytes(m_named, old);
        break;
    case standing::link_to_nothing:
        m_named = beside / ("nada_" + name);
        break;
    case standing::folder:
        std::filesystem::create_directory(m_path);
        break;
    case standing::pipe:
        m_skipped = make_pipe(m_path);
        break;
    case standing::link_to_pipe:
        m_named = beside / ("fila_" + name);
        m_skipped = make_pipe(m_named);
        break;
    case standing::device:
        m_skipped = make_null_device(m_path);
        break;
    case standing::link_to_device:
        m_named = beside / ("nulo_" + name);
        m_skipped = make_null_device(m_named);
        break;
    case standing::read_only_folder:
        // old is written before the folder is locked, because afterwards it could not be.
        write_bytes(m_path, old);
        m_read_only = std::make_unique<read_only_folder>(folder);
        m_skipped = m_read_only->skipped();
        break;
    case standing::full_disk:
        // A 64 KiB tmpfs takes old first and is then filled until no space is left.
        m_mount = std::make_unique<scratch_mount>(folder, 64 * 1024);
        m_skipped = m_mount->skipped();
        if (m_skipped.empty()) {
            write_bytes(m_path, old);
            fill(m_path);
        }
        break;
    }
    // The symlink comes last, once its target exists or is known to be absent, and only when setup
    // succeeded and linked() holds.
    if (m_skipped.empty() && linked()) std::filesystem::create_symlink(m_named, m_path);
}

writer_target::~writer_target() = default;

void writer_target::release()
{
    // Ends the read-only lock before the object itself ends and gives write access back; the other
    // setups stay in place.
    m_read_only.reset();
}

} // namespace special_files
