// cli_errors.h: the command line's two kinds of failure, told apart by their exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace cli {

/// Exit statuses: success, bad input or data, a command line that cannot be run.
enum class exit_status : int { ok = 0, bad_input = 1, usage = 2 };

/// A command line that cannot be run (unknown option, missing or malformed value): status 2.
struct usage_error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// Bad input or data, an output that cannot be written: status 1. The message is the whole line
/// after "ruzerur-cli: ", in Portuguese, naming the file and line where they are known.
struct input_error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// "FILE:LINE: what", the form of every message about a line of a file.
std::string at_line(const std::string& file, long long line, const std::string& what);

/// The system's reason for errno code, in Portuguese for the common ones.
std::string system_reason(int code);

/// The engine's message about a data file ("path: what", in English), with its usual phrases put
/// in Portuguese; a phrase it does not know stays as it is.
std::string data_error_text(const std::string& engine_message);

} // namespace cli
