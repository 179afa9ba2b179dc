// output_target.cpp: standard output, or a file that appears whole or not at all.
#include "cli/output_target.h"

#include <unistd.h>

namespace cli {

namespace {

engine::output_file open_output(const std::string& path)
{
    if (path == "-") return engine::output_file(STDOUT_FILENO, "(saída padrão)");
    return engine::output_file(path, engine::output_rule::named_on_command_line);
}

} // namespace

output_target::output_target(const std::string& path) : m_file(open_output(path))
{
    // Each buffer gets room for a block and 64 KiB more, since written() hands a buffer on only
    // once a row has carried it to block_size or past it.
    m_buffer.reserve(block_size + 64 * 1024);
    m_writing.reserve(block_size + 64 * 1024);
}

output_target::~output_target()
{
    // The writer returns only when no block is pending, so setting m_stop still lets it finish a
    // block already handed on.
    if (m_writer.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_writer.join();
    }
}

void output_target::write_blocks()
{
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_busy || m_stop; });
        if (!m_busy) return; // stopped, with nothing left to write
        const bool failed_before = m_error != nullptr;
        lock.unlock();
        std::exception_ptr error;
        // After a failed write, later blocks are dropped unwritten but still marked done, so
        // wait_for_writer never waits forever.
        if (!failed_before) {
            try {
                m_file.write(m_writing);
            } catch (const engine::output_error&) {
                error = std::current_exception();
            }
        }
        lock.lock();
        m_writing.clear();
        // Only the first failure is kept and rethrown.
        if (!m_error) m_error = error;
        m_busy = false;
        lock.unlock();
        m_changed.notify_all();
    }
}

void output_target::wait_for_writer()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
    if (m_error) std::rethrow_exception(m_error);
}

void output_target::hand_on()
{
    // The swap below needs m_writing idle; this also rethrows any earlier write failure before
    // more is queued.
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
    // The file is committed only after every block has been written.
    m_file.commit();
}

} // namespace cli
