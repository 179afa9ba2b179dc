// output_file.cpp: writing the files the data tools make, through the program's one way to write
// a file.
#include "tools/output_file.h"

#include "engine/files/output_file.h"
#include "tools/tool_error.h"

namespace data_tools {

void write_output_file(const std::filesystem::path& path, std::string_view bytes)
{
    try {
        engine::output_file out(path, engine::output_rule::named_on_command_line);
        out.write(bytes);
        out.commit();
    } catch (const engine::output_error& e) {
        throw tool_error(e.what());
    }
}

} // namespace data_tools
