// output_file.cpp: writing the files the data tools make.
#include "tools/output_file.h"

#include <fstream>
#include <system_error>

#include "tools/tool_error.h"

namespace data_tools {

void write_output_file(const std::filesystem::path& path, std::string_view bytes)
{
    // Written beside it first, so a failure never leaves a half-written file in its place.
    std::filesystem::path partial = path;
    partial += ".partial";
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) throw tool_error(path.string() + ": cannot create");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    std::error_code ec;
    if (!out) {
        std::filesystem::remove(partial, ec);
        throw tool_error(path.string() + ": cannot write");
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        throw tool_error(path.string() + ": cannot replace: " + ec.message());
    }
}

} // namespace data_tools
