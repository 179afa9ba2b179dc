// errors.h: the one error type of the engine, typed by what went wrong and with which file.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

/// What went wrong, for a caller that words it in its own way: set where the error is thrown, so
/// no caller reads the message or looks at the disk again to guess.
enum class data_problem {
    missing,          ///< no such file
    not_regular_file, ///< a folder, a pipe, a device where a file was expected
    unreadable,       ///< there, but it could not be opened or read
    malformed,        ///< read, but what it holds (or what was typed) cannot be used
    over_capacity,    ///< more items than the program holds
    write_failed,     ///< a report or output file that could not be written or put in place
};

/// Thrown by every engine operation that cannot finish: a missing or unreadable file, a list that
/// ends early or holds a text where a number belongs, a table over capacity, a report that cannot
/// be written. The message names the file or item, for the caller to show or ignore; problem() and
/// file() say the same as values (file() is empty where no file is at fault, as a typed name).
class data_error : public std::runtime_error
{
public:
    data_error(data_problem problem, const std::string& message) : std::runtime_error(message), m_problem(problem) {}
    data_error(data_problem problem, std::filesystem::path file, const std::string& message)
        : std::runtime_error(message), m_problem(problem), m_file(std::move(file))
    {
    }

    data_problem problem() const noexcept { return m_problem; }
    const std::filesystem::path& file() const noexcept { return m_file; }

private:
    data_problem m_problem;
    std::filesystem::path m_file;
};

} // namespace engine
