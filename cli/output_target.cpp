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
    if (!m_temporary.empty()) {
        ::close(m_fd);
        ::unlink(m_temporary.c_str());
    }
}

void output_target::flush()
{
    const char* data = m_buffer.data();
    std::size_t left = m_buffer.size();
    while (left > 0) {
        const ssize_t wrote = ::write(m_fd, data, left);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            throw input_error(m_name + ": não foi possível escrever: " + system_reason(errno));
        }
        data += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
    m_buffer.clear();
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
