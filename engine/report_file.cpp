// report_file.cpp: the report file written whole or not at all, and the lock between copies of
// the program. The one part of the engine that speaks to the system directly (POSIX).
#include "engine/report_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "engine/errors.h"

namespace engine {

namespace {

[[noreturn]] void fail(const std::filesystem::path& path, const char* what, int error)
{
    throw data_error(path.string() + ": " + what + (error ? std::string(": ") + std::strerror(error) : ""));
}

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

} // namespace

atomic_file::atomic_file(const std::filesystem::path& target) : m_target(target)
{
    // lstat opens nothing: a pipe would block an open for ever and a device would take the bytes.
    struct stat info = {};
    if (::lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        fail(target, "exists and is not a regular file", 0);

    const std::filesystem::path dir = target.parent_path();
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_temporary = dir / ("." + target.filename().string() + "." + unique_suffix());
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            m_temporary.clear();
            fail(target, "cannot create", error);
        }
    }
}

atomic_file::~atomic_file()
{
    discard();
}

void atomic_file::discard() noexcept
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

void atomic_file::write(std::string_view bytes)
{
    if (m_fd < 0) fail(m_target, "cannot write: the file is closed", 0);
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail(m_target, "cannot write", written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void atomic_file::commit()
{
    if (m_fd < 0) fail(m_target, "cannot write: the file is closed", 0);
    // The bytes reach the disk before the name does: after a crash the target holds either the
    // old file or the whole new one.
    const bool synced = ::fsync(m_fd) == 0;
    int error = errno;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (synced && !closed) error = errno;
    if (!synced || !closed) {
        discard();
        fail(m_target, "cannot write", error);
    }
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        error = errno;
        discard();
        fail(m_target, "cannot replace", error);
    }
    m_temporary.clear();
}

report_lock::report_lock(const std::filesystem::path& dir, std::chrono::milliseconds patience)
{
    const std::filesystem::path path = dir / report_lock_name;
    // Read access is enough to lock, so a lock file another user created still serves. O_NONBLOCK:
    // a pipe put in its place must not block the open.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (m_fd < 0) fail(path, "cannot open", errno);
    struct stat info = {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        fail(path, "is not a regular file", 0);
    }

    const auto deadline = std::chrono::steady_clock::now() + patience;
    auto pause = std::chrono::microseconds(500);
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            // No locks on this file system: the report is still written, as by a lone copy.
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(m_fd);
            fail(path, "held by another copy of the program for too long", 0);
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(16000));
    }
}

report_lock::~report_lock()
{
    // Closing the file releases the hold.
    if (m_fd >= 0) ::close(m_fd);
}

void write_and_show_report(const app_state& state, const std::function<void()>& write_report,
                           const std::function<void()>& show_report)
{
    // The folder is made first when it does not exist yet (the user folder of an installed program).
    const report_lock lock(prepare_report_file_path(state).parent_path());
    write_report();
    show_report();
}

} // namespace engine
