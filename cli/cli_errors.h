// cli_errors.h: the command line's two kinds of failure, told apart by their exit status, and how
// its messages reach the terminal.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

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

/// Takes the user's locale (LC_NUMERIC aside: numbers keep their point), so that messages reach a
/// terminal in its own encoding (message_for_terminal).
void use_user_locale();

/// A text of the program (UTF-8) in the encoding of the user's locale when that is an 8-bit one
/// (ISO 8859-1...), characters it lacks transliterated. UTF-8, and the C locale that tells no
/// encoding, take the UTF-8 as it is.
std::string in_user_encoding(std::string_view utf8);

/// A one-line message as the terminal shows it: control characters escaped (engine::printable),
/// so no text read from a file or typed can forge a line or steer the terminal, then
/// in_user_encoding.
std::string message_for_terminal(std::string_view utf8);

} // namespace cli
