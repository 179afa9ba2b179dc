// text_files.h: reading and saving the text files the viewer shows.
#pragma once

#include <filesystem>
#include <optional>

#include <QString>

/// The whole of a text file as the viewer shows it: bytes that are valid UTF-8 are taken as UTF-8,
/// anything else as Latin-1; CR LF and lone CR line ends become "\n", so no stray character shows.
/// Empty when the file cannot be opened or read.
std::optional<QString> readViewerText(const QString& path);

/// The same for a file named by its path as the system spells it, so a folder or file name that is
/// not valid in the system's file-name encoding is still found (the report).
std::optional<QString> readViewerText(const std::filesystem::path& path);

/// Writes text ("\n" between lines) as UTF-8 with CR LF line ends, followed by one more CR LF.
/// The save is atomic: a save that fails part-way leaves an existing file as it was.
/// Returns false when the file cannot be written.
bool writeViewerText(const QString& path, const QString& text);
