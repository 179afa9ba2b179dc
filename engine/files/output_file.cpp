// output_file.cpp: the one way the program writes a file. Speaks to the system directly (POSIX and
// Linux's unnamed files), as only the report lock elsewhere in the engine does.
#include "engine/files/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "engine/text/system_text.h"

namespace engine {

namespace {

// ---- Temporary names removed when a signal ends the process ----------------------------------
//
// Where the system offers no unnamed files, a temporary file has a name until it is renamed over
// its target. Should SIGHUP, SIGINT, SIGPIPE or SIGTERM end the process meanwhile, the handler
// removes it, then lets the signal do what it did before. The handler may only make
// async-signal-safe calls: the names wait for it in a fixed table.

constexpr std::array<int, 4> cleanup_signals{SIGHUP, SIGINT, SIGPIPE, SIGTERM};

struct cleanup_slot
{
    std::atomic<int> state{0}; ///< 0 free, 1 being filled or emptied, 2 holding a name
    char path[PATH_MAX] = {};
};

std::array<cleanup_slot, 64> cleanup_table;
std::array<struct sigaction, cleanup_signals.size()> previous_actions{};

extern "C" void remove_temporaries(int signal, siginfo_t* info, void* context)
{
    for (cleanup_slot& slot : cleanup_table)
        if (slot.state.load() == 2) ::unlink(slot.path);
    for (std::size_t i = 0; i < cleanup_signals.size(); ++i) {
        if (cleanup_signals[i] != signal) continue;
        const struct sigaction& before = previous_actions[i];
        if (before.sa_flags & SA_SIGINFO) {
            before.sa_sigaction(signal, info, context);
        } else if (before.sa_handler == SIG_DFL) {
            // The default action, once this handler returns: the signal is blocked until then.
            ::sigaction(signal, &before, nullptr);
            ::raise(signal);
        } else if (before.sa_handler != SIG_IGN) {
            before.sa_handler(signal);
        }
    }
}

void install_cleanup()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::size_t i = 0; i < cleanup_signals.size(); ++i) {
            struct sigaction before = {};
            if (::sigaction(cleanup_signals[i], nullptr, &before) != 0) continue;
            // An ignored signal ends nothing: it is left ignored (a program that ignores SIGPIPE
            // gets EPIPE from its writes instead).
            if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN) continue;
            previous_actions[i] = before;
            struct sigaction mine = {};
            mine.sa_sigaction = remove_temporaries;
            mine.sa_flags = SA_SIGINFO | (before.sa_flags & SA_RESTART);
            sigemptyset(&mine.sa_mask);
            ::sigaction(cleanup_signals[i], &mine, nullptr);
        }
    });
}

// Keeps path for the handler; returns its slot, or -1 when the table is full or the path too long
// (the file is then removed as usual, only not on a signal).
int remember_for_cleanup(const std::filesystem::path& path)
{
    install_cleanup();
    // Absolute: the working folder may change before a signal comes (the viewer sets it).
    std::error_code ec;
    const std::string text = std::filesystem::absolute(path, ec).native();
    if (text.size() >= PATH_MAX) return -1;
    for (std::size_t i = 0; i < cleanup_table.size(); ++i) {
        int free = 0;
        if (!cleanup_table[i].state.compare_exchange_strong(free, 1)) continue;
        std::memcpy(cleanup_table[i].path, text.c_str(), text.size() + 1);
        cleanup_table[i].state.store(2);
        return static_cast<int>(i);
    }
    return -1;
}

void forget_for_cleanup(int slot)
{
    if (slot < 0) return;
    cleanup_table[static_cast<std::size_t>(slot)].state.store(1);
    cleanup_table[static_cast<std::size_t>(slot)].state.store(0);
}

// ---- Names and kinds of file -----------------------------------------------------------------

// Six letters that differ from call to call and from process to process; O_EXCL settles a clash.
std::string unique_suffix()
{
    static std::atomic<unsigned long> calls{0};
    const auto now = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long mix = now ^ (static_cast<unsigned long>(::getpid()) << 20) ^ (calls++ * 0x9E3779B97F4A7C15UL);
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix(6, 'x');
    for (char& c : suffix) {
        c = letters[mix % (sizeof letters - 1)];
        mix /= sizeof letters - 1;
    }
    return suffix;
}

// A hidden name beside final for a temporary file, within the length a folder entry may have.
std::filesystem::path temporary_name(const std::filesystem::path& final)
{
    std::string base = final.filename().native();
    if (base.size() > NAME_MAX - 9) base.resize(NAME_MAX - 9);
    return final.parent_path() / ("." + base + "." + unique_suffix());
}

std::filesystem::path folder_of(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::string descriptor_path(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// What a file that is not a regular file or a folder is, in a message.
std::string not_regular(mode_t mode)
{
    const char* what = S_ISFIFO(mode)                   ? "é um pipe"
                       : S_ISSOCK(mode)                 ? "é um socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "é um dispositivo"
                                                        : "é de um tipo especial";
    return std::string("não é um arquivo comum (") + what + ")";
}

// Gives the unnamed file fd the name path. linkat through /proc needs no privilege; without /proc
// the descriptor itself is linked, which only a privileged process may do.
bool link_unnamed(int fd, const std::filesystem::path& path)
{
    if (::linkat(AT_FDCWD, descriptor_path(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != ENOENT) return false;
    return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

// Flushes a folder's entries to the disk, so a rename survives a crash; where the system cannot,
// the file is no less whole.
void sync_folder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

output_error::output_error(const std::filesystem::path& target, const std::string& reason)
    : data_error(data_problem::write_failed, target, target.string() + ": " + reason), m_reason(reason)
{
}

output_file::output_file(const std::filesystem::path& target, output_rule rule, temporary_kind temporary)
    : m_name(target.string()), m_final(target), m_temporary(temporary)
{
    struct stat info = {};
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno != ENOENT) fail("não foi possível criar", errno);
        open_temporary(); // nothing there yet
        return;
    }
    int path_fd = -1; // what a followed link names, opened to be looked at, not read or written
    if (S_ISLNK(info.st_mode)) {
        if (rule == output_rule::program_file) {
            // The link itself is replaced: its target is never opened, whatever it is.
            m_how = how::replace;
            open_temporary();
            return;
        }
        path_fd = ::open(target.c_str(), O_PATH | O_CLOEXEC);
        if (path_fd < 0 && errno == ENOENT) {
            // A link to nothing: replaced by the new file, so nothing is made where it points.
            m_how = how::replace;
            open_temporary();
            return;
        }
        if (path_fd < 0 || ::fstat(path_fd, &info) != 0) {
            const int code = errno;
            if (path_fd >= 0) ::close(path_fd);
            fail("não foi possível abrir", code);
        }
    }
    const auto close_path = [&] {
        if (path_fd >= 0) ::close(path_fd);
        path_fd = -1;
    };
    if (S_ISDIR(info.st_mode)) {
        close_path();
        fail("é uma pasta", 0);
    }
    if (S_ISREG(info.st_mode)) {
        if (path_fd >= 0) {
            // The file the link names takes the new bytes; the link stays as it is.
            char resolved[PATH_MAX];
            const ssize_t size = ::readlink(descriptor_path(path_fd).c_str(), resolved, sizeof resolved - 1);
            std::error_code ec;
            m_final = size > 0 ? std::filesystem::path(std::string(resolved, static_cast<std::size_t>(size)))
                               : std::filesystem::canonical(target, ec);
            close_path();
            if (m_final.empty()) fail("não foi possível abrir", ec.value());
        }
        m_how = how::replace;
        m_mode = static_cast<int>(info.st_mode & 0777);
        m_owner = info.st_uid;
        m_group = info.st_gid;
        open_temporary();
        return;
    }
    if (rule != output_rule::named_on_command_line) {
        close_path();
        fail(not_regular(info.st_mode), 0);
    }
    // Written into as it is. Through the descriptor of what the link named, where there is one, so
    // the very file looked at is the one opened.
    m_how = how::into;
    m_not_regular = not_regular(info.st_mode);
    m_fd = path_fd >= 0 ? ::open(descriptor_path(path_fd).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC) : -1;
    if (m_fd < 0) m_fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    const int code = errno;
    close_path();
    if (m_fd < 0) fail("não foi possível abrir", code);
}

output_file::output_file(int descriptor, std::string name)
    : m_name(std::move(name)), m_how(how::descriptor), m_fd(descriptor)
{
}

output_file::~output_file()
{
    give_up();
}

void output_file::open_temporary()
{
    const std::filesystem::path folder = folder_of(m_final);
    // Unnamed: gone with the process whatever ends it, until commit gives it its name.
    if (m_temporary == temporary_kind::unnamed_where_possible)
        m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        if (m_temporary == temporary_kind::unnamed_where_possible && errno != EOPNOTSUPP && errno != EISDIR &&
            errno != EINVAL)
            fail("não foi possível criar", errno);
        // A file system without unnamed files: a hidden name beside the target.
        for (int attempt = 0; m_fd < 0; ++attempt) {
            m_named = temporary_name(m_final);
            m_fd = ::open(m_named.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (m_fd < 0 && (errno != EEXIST || attempt == 100)) {
                const int code = errno;
                m_named.clear();
                fail("não foi possível criar", code);
            }
        }
        m_cleanup_slot = remember_for_cleanup(m_named);
    }
    if (m_mode >= 0) {
        // The replaced file's owner where the system allows it (root, or a group of the user's),
        // then its permissions: a change of owner clears the setuid and setgid bits.
        if (::fchown(m_fd, static_cast<uid_t>(m_owner), static_cast<gid_t>(m_group)) != 0)
            (void)::fchown(m_fd, static_cast<uid_t>(-1), static_cast<gid_t>(m_group));
        if (::fchmod(m_fd, static_cast<mode_t>(m_mode)) != 0) fail("não foi possível criar", errno);
    }
}

std::filesystem::path output_file::path_for_another_writer()
{
    if (m_fd < 0 || m_done) fail("não foi possível gravar", EBADF);
    if (writes_into()) fail(m_not_regular.empty() ? std::string("não é um arquivo comum") : m_not_regular, 0);
    if (m_named.empty() && ::access(descriptor_path(m_fd).c_str(), F_OK) != 0) {
        // No /proc to reach the unnamed file by: a named one instead.
        ::close(m_fd);
        m_fd = -1;
        m_temporary = temporary_kind::named;
        open_temporary();
    }
    // The other writer opens the file for writing: a replaced file's permissions may forbid it,
    // so they are given at the end.
    if (m_mode >= 0 && !(m_mode & S_IWUSR)) {
        if (::fchmod(m_fd, static_cast<mode_t>(m_mode | S_IWUSR)) != 0) fail("não foi possível criar", errno);
        m_mode_at_commit = true;
    }
    return m_named.empty() ? std::filesystem::path(descriptor_path(m_fd)) : m_named;
}

void output_file::write(std::string_view bytes)
{
    if (m_fd < 0 || m_done) fail("não foi possível gravar", EBADF);
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail("não foi possível gravar", written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void output_file::commit()
{
    if (m_fd < 0 || m_done) fail("não foi possível gravar", EBADF);
    if (m_how == how::descriptor) {
        m_done = true;
        return;
    }
    if (m_how == how::into) {
        // A device or a pipe has nothing to flush to a disk; closing it may still report a failure.
        const int closed = ::close(m_fd);
        m_fd = -1;
        if (closed != 0) fail("não foi possível gravar", errno);
        m_done = true;
        return;
    }
    // The bytes reach the disk before the name does: after a crash the target holds either the
    // old file or the whole new one.
    if (::fsync(m_fd) != 0) fail("não foi possível gravar", errno);
    if (m_mode_at_commit && ::fchmod(m_fd, static_cast<mode_t>(m_mode)) != 0) fail("não foi possível gravar", errno);
    put_in_place();
    ::close(m_fd); // all is on the disk and in place: closing cannot lose anything now
    m_fd = -1;
    m_done = true;
    sync_folder(folder_of(m_final));
}

void output_file::put_in_place()
{
    const bool replacing = m_how == how::replace;
    const char* const failure = replacing ? "não foi possível substituir" : "não foi possível criar";
    if (m_named.empty()) {
        // A new file takes its name at once; linkat never replaces a file, so one made meanwhile
        // by someone else is replaced through a name of its own, as an old one is.
        if (!replacing && link_unnamed(m_fd, m_final)) return;
        if (!replacing && errno != EEXIST) fail(failure, errno);
        for (int attempt = 0; m_named.empty(); ++attempt) {
            m_named = temporary_name(m_final);
            m_cleanup_slot = remember_for_cleanup(m_named); // named for a moment only
            if (link_unnamed(m_fd, m_named)) break;
            const int code = errno;
            forget_for_cleanup(m_cleanup_slot);
            m_cleanup_slot = -1;
            m_named.clear();
            if (code != EEXIST || attempt == 100) fail(failure, code);
        }
    }
    if (::rename(m_named.c_str(), m_final.c_str()) != 0) fail(failure, errno);
    forget_for_cleanup(m_cleanup_slot);
    m_cleanup_slot = -1;
    m_named.clear();
}

void output_file::give_up() noexcept
{
    if (m_fd >= 0 && m_how != how::descriptor) ::close(m_fd);
    m_fd = -1;
    if (!m_named.empty()) ::unlink(m_named.c_str());
    m_named.clear();
    forget_for_cleanup(m_cleanup_slot);
    m_cleanup_slot = -1;
}

void output_file::fail(const std::string& what, int code)
{
    give_up();
    throw output_error(m_name, code ? what + ": " + system_error_text(code) : what);
}

} // namespace engine
