// tool_error.h: the one error type of the data tools.
#pragma once

#include <stdexcept>

namespace data_tools {

/// Thrown when a source file is missing or malformed, or an output cannot be written. The message
/// names the file and, where it helps, the line or value.
struct tool_error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

} // namespace data_tools
