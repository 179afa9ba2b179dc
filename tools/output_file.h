// output_file.h: writing the files the data tools make.
#pragma once

#include <filesystem>
#include <string_view>

namespace data_tools {

/// Writes bytes to path as the command line writes its output (engine::output_file, a file named
/// on a command line): a regular file is replaced only once they are all written, a device or a
/// pipe is written into. @throws tool_error when it cannot be written whole; an old file is then
/// left as it was.
void write_output_file(const std::filesystem::path& path, std::string_view bytes);

} // namespace data_tools
