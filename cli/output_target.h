// output_target.h: where the command line writes: standard output, or a file that appears whole or
// not at all. A thread of its own does the writing, so that the next block is laid out while the
// last one is written.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace cli {

class output_target
{
public:
    /// Bytes gathered before they are written: one system call per block, not per row.
    static constexpr std::size_t block_size = 1 << 20;

    /// "-" is standard output. Any other path is written through a temporary file made beside it
    /// (mkstemp), renamed over it by commit; until then the path is left as it was.
    /// @throws input_error when the temporary file cannot be made.
    explicit output_target(const std::string& path);
    /// Lets the writing thread finish the block it has, then removes the temporary file unless
    /// commit succeeded.
    ~output_target();
    output_target(const output_target&) = delete;
    output_target& operator=(const output_target&) = delete;

    /// The bytes not written yet; append to it, then call written() to pass full blocks on.
    std::string& buffer() { return m_buffer; }

    /// Hands the buffer on to be written once it holds a block; call it between whole rows.
    /// @throws input_error when writing an earlier block failed.
    void written()
    {
        if (m_buffer.size() >= block_size) hand_on();
    }

    /// Writes whatever the buffer holds and waits until it is written. @throws input_error when
    /// writing fails.
    void flush();

    /// Flushes; for a file, gives it the usual permissions, syncs it to disk and renames it over
    /// the path. @throws input_error when any of this fails (the temporary file is then removed).
    void commit();

    /// The output's name in messages.
    const std::string& name() const { return m_name; }

private:
    void hand_on();
    void wait_for_writer();
    void write_blocks();

    std::string m_name;
    std::string m_path;      ///< the target file, empty for standard output
    std::string m_temporary; ///< the temporary file beside it, empty once renamed or removed
    int m_fd = 1;
    std::string m_buffer;  ///< being filled by the caller
    std::string m_writing; ///< being written by the writing thread while m_busy

    std::thread m_writer; ///< started with the first block
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_busy = false; ///< m_writing holds a block not yet written
    bool m_stop = false;
    int m_error = 0; ///< errno of the first write that failed
};

} // namespace cli
