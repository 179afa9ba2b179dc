// output_target.h: where the command line writes: standard output, or a file that appears whole or
// not at all (engine::output_file). A thread of its own does the writing, so that the next block
// is laid out while the last one is written.
#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/files/output_file.h"

namespace cli {

class output_target
{
public:
    /// Bytes gathered before they are written: one system call per block, not per row.
    static constexpr std::size_t block_size = 1 << 20;

    /// "-" is standard output. Any other path is a file named on the command line
    /// (engine::output_rule::named_on_command_line): a regular file is written to a temporary
    /// file beside it that commit renames over it, so until then the path is left as it was; a
    /// device or a pipe (/dev/stdout, /dev/null, a named pipe) is written into as it is.
    /// @throws engine::output_error when the path is a folder or cannot be written.
    explicit output_target(const std::string& path);
    /// Lets the writing thread finish the block it has, then gives the file up unless commit
    /// succeeded.
    ~output_target();
    output_target(const output_target&) = delete;
    output_target& operator=(const output_target&) = delete;

    /// The bytes not written yet; append to it, then call written() to pass full blocks on.
    std::string& buffer() { return m_buffer; }

    /// Hands the buffer on to be written once it holds a block; call it between whole rows.
    /// @throws engine::output_error when writing an earlier block failed.
    void written()
    {
        if (m_buffer.size() >= block_size) hand_on();
    }

    /// Writes whatever the buffer holds and waits until it is written.
    /// @throws engine::output_error when writing fails.
    void flush();

    /// Flushes, then puts a file in place of the path (engine::output_file::commit).
    /// @throws engine::output_error when any of this fails.
    void commit();

    /// The output's name in messages.
    const std::string& name() const { return m_file.name(); }

private:
    void hand_on();
    void wait_for_writer();
    void write_blocks();

    engine::output_file m_file;
    std::string m_buffer;  ///< being filled by the caller
    std::string m_writing; ///< being written by the writing thread while m_busy

    std::thread m_writer; ///< started with the first block
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_busy = false; ///< m_writing holds a block not yet written
    bool m_stop = false;
    std::exception_ptr m_error; ///< the first write that failed
};

} // namespace cli
