// text_files.h: reading and saving the text files the viewer shows, keeping their encoding and
// line ends.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QStringDecoder>

/// How a text file's bytes stand for its text, kept from reading to saving so that a file saved
/// unchanged gets back its own bytes (plus the one line end every save adds).
struct TextFormat
{
    enum class Encoding { Utf8, Latin1 };
    enum class LineEnd { CrLf, Lf, Cr };

    Encoding encoding = Encoding::Utf8; ///< reports and new texts are UTF-8
    LineEnd lineEnd = LineEnd::CrLf;    ///< reports and new texts end their lines with CR LF
    /// The file is not text (TextDecoder::isNotText): it is shown but not edited, and saved byte
    /// for byte as it was read, its line ends and all.
    bool notText = false;

    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

/// Turns a file's bytes, given piece by piece in order, into the text the viewer shows: CR LF and
/// lone CR or LF all become "\n", so no stray character shows. Linear in the size, whatever the
/// pieces.
class TextDecoder
{
public:
    /// encoding: how the bytes are read. UTF-8 keeps a byte-order mark as a character, so that a
    /// save writes it back; in Latin-1 every byte is a character.
    explicit TextDecoder(TextFormat::Encoding encoding);

    /// The text of the next piece of bytes.
    QString decode(QByteArrayView bytes);

    /// The text left at the end of the bytes: the replacement of a UTF-8 sequence cut off there.
    QString finish();

    /// True once the bytes were found not to be valid UTF-8 (never in Latin-1).
    bool hasError() const { return m_decoder.hasError(); }

    /// True once the bytes were found not to be text: a NUL byte, or, read as Latin-1 (bytes that
    /// are not UTF-8), a control character no text holds (0x01..0x08, 0x0E..0x1F, 0x7F; tab, line
    /// ends, vertical tab and form feed are text). Such bytes would not come back the same from a
    /// text box: they are kept as read.
    bool isNotText() const { return m_notText; }

    /// The line end to save the text with: the bytes' own when all their line ends are alike, LF
    /// or CR alone; otherwise (CR LF, a mix, or no line end at all) CR LF.
    TextFormat::LineEnd lineEnd() const;

private:
    QStringDecoder m_decoder;
    bool m_utf8;
    QByteArray m_tail;      ///< the start of a UTF-8 character cut off at the end of the last piece
    bool m_afterCr = false; ///< the last piece ended with a CR, already given as "\n"
    bool m_notText = false;
    qsizetype m_crLfs = 0, m_loneCrs = 0, m_loneLfs = 0;
};

/// A text file as the viewer shows it: lines separated by "\n", and the format to save it in.
struct ViewerText
{
    QString text;
    TextFormat format;
    QByteArray asRead = {}; ///< the file's own bytes, kept when it is not text (format.notText)
};

/// The text of a file's bytes: valid UTF-8 is taken as UTF-8, anything else as Latin-1; line ends
/// as TextDecoder gives them. Bytes that are not text are kept in asRead as well.
ViewerText decodeViewerText(QByteArrayView bytes);

/// True for a path that names a regular file (through symbolic links): the only files the viewer
/// opens, since a pipe would block the open for ever and a device may never end.
bool isReadableTextFile(const QString& path);

/// The whole of a regular file, decoded as decodeViewerText. Empty when the file is not a regular
/// file or cannot be read.
std::optional<ViewerText> readViewerText(const QString& path);

/// The same for a file named by its path as the system spells it, so a folder or file name that is
/// not valid in the system's file-name encoding is still found (the report).
std::optional<ViewerText> readViewerText(const std::filesystem::path& path);

/// Hands the pieces of a text, in order, to sink; together they are the text. A piece may end
/// anywhere, inside a surrogate pair too.
using TextPieces = std::function<void(const std::function<void(QStringView piece)>& sink)>;

/// The bytes of text ("\n" between lines) in format, followed by one more line end. Line and
/// paragraph separators (U+2028, U+2029) are characters like any other and kept. A text that
/// holds a character Latin-1 cannot write is written as UTF-8, so nothing is lost. Linear in the
/// size.
QByteArray encodeViewerText(const QString& text, const TextFormat& format);

/// Saves the text that pieces hands over, as encodeViewerText gives it, a piece at a time (so a
/// large text is never held twice), through the program's one way to write a file
/// (saveChosenFile): a save that fails part-way leaves an existing file as it was, and a path
/// that is not a regular file (a folder, a pipe, a device, also through a symbolic link) is
/// refused and left untouched. Returns false when the file is refused or cannot be written.
bool writeViewerText(const QString& path, const TextPieces& pieces, const TextFormat& format);

/// Saves bytes as they are (a file that is not text, saved as it was read), as writeViewerText
/// saves a text.
bool writeViewerBytes(const QString& path, QByteArrayView bytes);

/// The same for a text held whole.
bool writeViewerText(const QString& path, const QString& text, const TextFormat& format = {});
