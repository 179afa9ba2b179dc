// output_target.h: where the command line writes: standard output, or a file that appears whole or
// not at all.
#pragma once

#include <string>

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
    /// Removes the temporary file unless commit succeeded.
    ~output_target();
    output_target(const output_target&) = delete;
    output_target& operator=(const output_target&) = delete;

    /// The bytes not written yet; append to it, then call written() to pass full blocks on.
    std::string& buffer() { return m_buffer; }

    /// Writes the buffer once it holds a block. @throws input_error when writing fails.
    void written()
    {
        if (m_buffer.size() >= block_size) flush();
    }

    /// Writes whatever the buffer holds. @throws input_error when writing fails.
    void flush();

    /// Flushes; for a file, gives it the usual permissions, syncs it to disk and renames it over
    /// the path. @throws input_error when any of this fails (the temporary file is then removed).
    void commit();

    /// The output's name in messages.
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    std::string m_path;      ///< the target file, empty for standard output
    std::string m_temporary; ///< the temporary file beside it, empty once renamed or removed
    int m_fd = 1;
    std::string m_buffer;
};

} // namespace cli
