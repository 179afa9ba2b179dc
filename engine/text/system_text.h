// system_text.h: the system's reasons for a failure, in Portuguese.
#pragma once

#include <string>

namespace engine {

/// The reason the system gives for an error code (an errno value), in Portuguese. The one place
/// where every message of the program, windows, command line and data tools alike, takes the
/// system's words from, so that no English text of the C library, the standard library or Qt
/// ends up inside a Portuguese message. A code it has no words for is named by its number and
/// symbol ("erro do sistema 37 (ENOLCK)").
std::string system_error_text(int code);

} // namespace engine
