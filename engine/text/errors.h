// errors.h: the one error type of the engine.
#pragma once

#include <stdexcept>

namespace engine {

/// Thrown by every engine operation that cannot finish: a missing or unreadable file, a list that
/// ends early or holds a text where a number belongs, a table over capacity, a report that cannot
/// be written. The message names the file or item, for the caller to show or ignore.
struct data_error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

} // namespace engine
