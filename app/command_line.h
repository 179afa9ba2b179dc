// command_line.h: the program's command line: "--help" and "--version" print and end without
// opening a window; with no argument the program starts.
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

/// Answers "-h"/"--help" and "-v"/"--version" among arguments (argv, program name first) before
/// any window system is touched. Anything else, Qt's own options included, is left for
/// checkRemainingArguments once the application has taken Qt's options. Empty: go on.
std::optional<CommandLineReply> answerInformationOptions(const QStringList& arguments);

/// The arguments left once the application has taken Qt's own: none is expected. Empty: start the
/// program; otherwise a message naming the first argument not understood, exit code 2.
std::optional<CommandLineReply> checkRemainingArguments(const QStringList& arguments);

/// Prints the reply's texts (UTF-8) and returns its exit code.
int printReply(const CommandLineReply& reply);
