// output_target.cpp: standard output, or a file that appears whole or not at all.
#include "cli/output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "cli/cli_errors.h"

namespace cli {

namespace {

// The mode a new file gets from open(2): 0666 less the process's umask.
mode_t new_file_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

output_target::output_target(const std::string& path) : m_name(path == "-" ? "(saída padrão)" : path)
{
    m_buffer.reserve(block_size + 64 * 1024);
    m_writing.reserve(block_size + 64 * 1024);
    if (path == "-") return;
    m_path = path;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw input_error(path + ": " + system_reason(EISDIR));
    // Beside the target, so that the rename stays within one file system.
    const std::filesystem::path target(path);
    const std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = ::mkstemp(name.data());
    if (m_fd < 0) throw input_error(path + ": " + system_reason(errno));
    m_temporary = name.data();
}

output_target::~output_target()
{
    if (m_writer.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_writer.join();
    }
    if (!m_temporary.empty()) {
        ::close(m_fd);
        ::unlink(m_temporary.c_str());
    }
}

void output_target::write_blocks()
{
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_busy || m_stop; });
        if (!m_busy) return; // stopped, with nothing left to write
        lock.unlock();
        int error = 0;
        const char* data = m_writing.data();
        std::size_t left = m_writing.size();
        while (left > 0 && error == 0) {
            const ssize_t wrote = ::write(m_fd, data, left);
            if (wrote >= 0) {
                data += wrote;
                left -= static_cast<std::size_t>(wrote);
            } else if (errno != EINTR) {
                error = errno;
            }
        }
        lock.lock();
        m_writing.clear();
        if (m_error == 0) m_error = error;
        m_busy = false;
        lock.unlock();
        m_changed.notify_all();
    }
}

void output_target::wait_for_writer()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
    if (m_error != 0) throw input_error(m_name + ": não foi possível escrever: " + system_reason(m_error));
}

void output_target::hand_on()
{
    wait_for_writer();
    if (!m_writer.joinable()) m_writer = std::thread(&output_target::write_blocks, this);
    {
        const std::lock_guard lock(m_mutex);
        m_buffer.swap(m_writing); // the caller goes on filling the emptied buffer of the last block
        m_busy = true;
    }
    m_changed.notify_all();
}

void output_target::flush()
{
    if (!m_buffer.empty()) hand_on();
    wait_for_writer();
}

void output_target::commit()
{
    flush();
    if (m_path.empty()) return;
    struct stat existing
    {
    };
    const mode_t mode = ::stat(m_path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : new_file_mode();
    if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0)
        throw input_error(m_name + ": não foi possível escrever: " + system_reason(errno));
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0 || std::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        const int code = errno;
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        throw input_error(m_name + ": não foi possível escrever: " + system_reason(code));
    }
    m_temporary.clear();
}

} // namespace cli
