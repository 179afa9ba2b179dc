// text_loader.h: large text files put into the viewer's text box piece by piece, in a fraction of
// the time and memory of handing over the whole text at once.
#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "viewer/text_files.h"

class QPlainTextEdit;
class QTextDocument;

/// Files from this size (bytes) up are loaded with loadLargeTextFile; smaller ones are read whole.
inline constexpr qint64 largeTextFileSize = 4 << 20;

/// Lines a text box paragraph holds when a text of many lines is put in it: the lines of a paragraph are
/// kept apart by line separators (U+2028), which the text box shows as line ends, and the viewer
/// copies and saves as line ends (documentLines), but which spare it most of the cost it has for
/// each paragraph. A text that holds line separators of its own is not put in paragraphs so, and
/// keeps them as characters.
inline constexpr int linesPerParagraph = 16;

/// Texts of this many lines or more go into a text box in paragraphs of linesPerParagraph lines.
inline constexpr qsizetype manyLines = 10000;

/// Replaces the text of edit with text ("\n" between lines) as setPlainText does: undo history
/// cleared, the cursor at the start. A text of manyLines lines or more goes in paragraphs of
/// linesPerParagraph lines, which the text box takes in a fraction of the time.
void setViewerText(QPlainTextEdit* edit, QString text);

/// Replaces the text of edit with that of the regular file at path, read a piece at a time as
/// decodeViewerText reads it whole (UTF-8, or Latin-1 when not valid UTF-8). progress is called
/// now and then with the share read so far (0..100). Undo history is cleared and the cursor put at
/// the start, as setPlainText does. Returns the file's format; nothing when the file is not a
/// regular file or cannot be opened (the text is then as it was) or read (the text then holds
/// what was read).
std::optional<TextFormat> loadLargeTextFile(QPlainTextEdit* edit, const QString& path,
                                            const std::function<void(int percent)>& progress);

/// True when the lines of document's text were put in paragraphs of linesPerParagraph lines, kept
/// apart by line separators (setViewerText, loadLargeTextFile).
bool hasGroupedLines(const QTextDocument* document);

/// The text of document as it is saved: paragraph by paragraph ("\n" between them, and in place of
/// the line separators that group its lines), so that a large text is not copied whole.
TextPieces documentLines(const QTextDocument* document);
