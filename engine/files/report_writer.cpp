// report_writer.cpp: print zones and picture formats shared by both reports.
#include "engine/files/report_writer.h"

#include <vector>

#include "engine/files/report_text.h"
#include "engine/text/errors.h"
#include "engine/text/picture_format.h"

namespace engine {

// Opened as the program's own file, so a symbolic link at path is replaced, not followed.
report_writer::report_writer(const std::filesystem::path& path) : m_out(path, output_rule::program_file)
{
    // The extra room lets the statement that crosses flush_size fit before print flushes.
    m_pending.reserve(flush_size + 1024);
}

void report_writer::flush()
{
    m_out.write(m_pending);
    m_pending.clear();
}

void report_writer::print(std::initializer_list<print_item> items)
{
    append_statement(m_pending, m_column, items);
    // A block is written once it reaches 64 KiB, so it may end mid-line.
    if (m_pending.size() >= flush_size) flush();
}

void report_writer::print_line_end()
{
    print({{"", sep::end}});
}

void report_writer::close()
{
    // The last, shorter block must be written before commit or it is lost.
    flush();
    m_out.commit();
}

std::string format_picture(double value, std::string_view picture_text)
{
    const picture pic(picture_text);
    char common[512];
    std::vector<char> large;
    char* out = common;
    // Pictures longer than 512 bytes get a heap buffer.
    if (pic.max_size() > sizeof common) {
        large.resize(pic.max_size());
        out = large.data();
    }
    return std::string(out, write_picture(out, value, pic));
}

} // namespace engine
