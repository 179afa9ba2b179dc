// report_file.cpp: the lock between copies of the program (POSIX).
#include "engine/files/folders.h"
#include "engine/files/report_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "engine/text/errors.h"
#include "engine/text/system_text.h"

namespace engine {

namespace {

[[noreturn]] void fail(const std::filesystem::path& path, const char* what, int error)
{
    throw data_error(data_problem::write_failed, path,
                     path.string() + ": " + what + (error ? ": " + system_error_text(error) : std::string()));
}

} // namespace

report_lock::report_lock(const std::filesystem::path& dir, std::chrono::milliseconds patience)
{
    const std::filesystem::path path = dir / report_lock_name;
    // Read access is enough to lock, so a lock file another user created still serves. O_NONBLOCK:
    // a pipe put in its place must not block the open.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (m_fd < 0) fail(path, "não foi possível abrir", errno);
    struct stat info = {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        fail(path, "não é um arquivo comum", 0);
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
            fail(path, "ocupado por outra cópia do programa por tempo demais", 0);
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
