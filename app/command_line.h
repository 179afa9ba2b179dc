// command_line.h: the program's command line, read whole before any window system is touched:
// "--help" and "--version" print and end, a wrong argument gets its message, and with no argument
// (Qt's own options aside) the program starts.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

/// What the command line asks of the program before it starts.
struct CommandLineReply
{
    int exitCode = 0; ///< the program ends with this code
    QString output;   ///< printed on standard output
    QString error;    ///< printed on standard error
};

/// Reads arguments (argv, program name first) before any window system is touched, so that every
/// answer comes also where no display can be opened: "-h"/"--help" and "-v"/"--version" print and
/// end (exit code 0); an option that is neither the program's nor one of Qt's own (-platform,
/// -style, -reverse...), or any other argument, gets a message naming it (exit code 2). Empty:
/// start the program, the application taking Qt's options.
std::optional<CommandLineReply> answerCommandLine(const QStringList& arguments);

/// Prints the reply's texts (UTF-8) and returns its exit code.
int printReply(const CommandLineReply& reply);
