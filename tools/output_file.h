// output_file.h: writing the files the data tools make.
#pragma once

#include <filesystem>
#include <string_view>

namespace data_tools {

/// Writes bytes to path, replacing the file only once they are all written.
/// @throws tool_error when it cannot be written whole; the old file is then left as it was.
void write_output_file(const std::filesystem::path& path, std::string_view bytes);

} // namespace data_tools
