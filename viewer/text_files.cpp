// text_files.cpp: reading and saving the text files the viewer shows, keeping their encoding and
// line ends.
#include "viewer/text_files.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <cstring>
#include <optional>
#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include "toolkit/saved_file.h"

namespace {

using Encoding = TextFormat::Encoding;
using LineEnd = TextFormat::LineEnd;

QStringDecoder decoderFor(Encoding encoding)
{
    // Stateless: each piece ends on a whole character (see TextDecoder::decode), so that a sequence
    // cut off at the end of the bytes is an error, not a part kept for bytes to come.
    if (encoding == Encoding::Latin1) return QStringDecoder(QStringDecoder::Latin1, QStringDecoder::Flag::Stateless);
    // A byte-order mark is kept as a character.
    return QStringDecoder(QStringDecoder::Utf8,
                          QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
}

// Where the last UTF-8 character of bytes starts when bytes end before it does; else the size.
qsizetype wholeCharactersEnd(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if (byte < 0x80) return size; // ASCII: the bytes end on a whole character
        if (byte < 0xC0) continue;    // a continuation byte: look further back
        const qsizetype needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        return back < needed ? size - back : size;
    }
    return size;
}

// The bytes of a line end.
QByteArrayView lineEndBytes(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::Lf:
        return "\n";
    case LineEnd::Cr:
        return "\r";
    case LineEnd::CrLf:
        break;
    }
    return "\r\n";
}

// Lines end with "\n"; a line or paragraph separator of the file itself is a character to keep.
bool endsLine(char16_t c)
{
    return c == u'\n';
}

// Bytes no text holds: NUL always; read as Latin-1, the control characters other than tab, line
// ends, vertical tab and form feed.
bool holdsNonText(QByteArrayView bytes, bool latin1)
{
    if (bytes.isEmpty()) return false; // and memchr is not given the null data of an empty view
    if (!latin1) return std::memchr(bytes.data(), 0, std::size_t(bytes.size())) != nullptr;
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b <= 0x08 || (b >= 0x0E && b <= 0x1F) || b == 0x7F;
    });
}

// Appends the bytes of a text, given piece by piece, in one encoding and line end.
class PieceEncoder
{
public:
    PieceEncoder(Encoding encoding, LineEnd lineEnd) : m_encoding(encoding), m_lineEnd(lineEndBytes(lineEnd)) {}

    /// Appends the bytes of text to out; false when Latin-1 meets a character it cannot write.
    bool append(QStringView text, QByteArray& out)
    {
        const char16_t* from = text.utf16();
        const char16_t* const end = from + text.size();
        for (;;) {
            const char16_t* stop = std::find_if(from, end, endsLine);
            if (!appendLine(QStringView(from, stop), out)) return false;
            if (stop == end) return true;
            out.append(m_lineEnd);
            from = stop + 1;
        }
    }

private:
    bool appendLine(QStringView line, QByteArray& out)
    {
        const qsizetype at = out.size();
        if (m_encoding == Encoding::Utf8) {
            // Three bytes a character at most, and four for a surrogate pair the last piece began.
            out.resize(at + 3 * line.size() + 4);
            const char* const end = m_utf8.appendToBuffer(out.data() + at, line);
            out.truncate(end - out.constData());
            return true;
        }
        out.resize(at + line.size());
        char* to = out.data() + at;
        for (const QChar c : line) {
            if (c.unicode() > 0xFF) return false;
            *to++ = char(c.unicode());
        }
        return true;
    }

    Encoding m_encoding;
    QByteArrayView m_lineEnd;
    QStringEncoder m_utf8{QStringEncoder::Utf8}; // keeps a surrogate pair cut between two pieces whole
};

// Writes the bytes of pieces in encoding, with one more line end at the end, to out (a file, or
// a byte array when out is null). Returns false when Latin-1 meets a character it cannot write
// (encodable is then false) or out cannot be written.
bool encodePieces(const TextPieces& pieces, Encoding encoding, LineEnd lineEnd, QIODevice* out, QByteArray& bytes,
                  bool& encodable)
{
    constexpr qsizetype flushSize = 1 << 20;
    constexpr qsizetype sliceSize = 1 << 18; // characters encoded at once from a long piece
    PieceEncoder encoder(encoding, lineEnd);
    bool written = true;
    encodable = true;
    const auto flush = [&] {
        if (out && written && out->write(bytes) != bytes.size()) written = false;
        if (out) bytes.truncate(0);
    };
    pieces([&](QStringView piece) {
        while (encodable && written && !piece.isEmpty()) {
            qsizetype take = std::min(piece.size(), sliceSize);
            if (take < piece.size() && piece[take - 1].isHighSurrogate()) ++take; // a pair stays whole
            encodable = encoder.append(piece.first(take), bytes);
            piece = piece.sliced(take);
            if (bytes.size() >= flushSize) flush();
        }
    });
    encodable = encodable && encoder.append(u"\n", bytes);
    flush();
    return encodable && written;
}

QByteArray encodeWhole(const TextPieces& pieces, const TextFormat& format)
{
    QByteArray bytes;
    bool encodable = true;
    if (format.encoding == Encoding::Latin1 &&
        encodePieces(pieces, Encoding::Latin1, format.lineEnd, nullptr, bytes, encodable))
        return bytes;
    // A character beyond Latin-1 would be written as "?": such a text is saved as UTF-8 instead.
    bytes.clear();
    encodePieces(pieces, Encoding::Utf8, format.lineEnd, nullptr, bytes, encodable);
    return bytes;
}

TextPieces wholeText(const QString& text)
{
    return [&text](const std::function<void(QStringView)>& sink) { sink(text); };
}

} // namespace

TextDecoder::TextDecoder(Encoding encoding) : m_decoder(decoderFor(encoding)), m_utf8(encoding == Encoding::Utf8) {}

QString TextDecoder::decode(QByteArrayView bytes)
{
    // A UTF-8 character cut between two pieces waits for the rest of its bytes.
    QByteArray joined;
    if (!m_tail.isEmpty()) {
        joined = m_tail;
        joined.append(bytes);
        bytes = joined;
        m_tail.clear();
    }
    if (!m_notText && holdsNonText(bytes, !m_utf8)) m_notText = true;
    if (m_utf8) {
        const qsizetype end = wholeCharactersEnd(bytes);
        m_tail = bytes.sliced(end).toByteArray();
        bytes.truncate(end);
    }
    QString text = m_decoder.decode(bytes);
    const qsizetype lineFeeds = text.count(QLatin1Char('\n'));
    // CR LF and lone CR become "\n", in place and in one pass (QString::replace of a two-character
    // text is quadratic), the text between two CRs moved at once.
    qsizetype crLfs = 0;
    if (m_afterCr && !text.isEmpty()) {
        m_afterCr = false;
        if (text.front() == QLatin1Char('\n')) {
            text.remove(0, 1); // the LF of a CR LF cut between two pieces: the CR was given as its "\n"
            ++crLfs;
        } else {
            ++m_loneCrs;
        }
    }
    qsizetype cr = text.indexOf(QLatin1Char('\r'));
    if (cr >= 0) {
        QChar* const data = text.data();
        const qsizetype size = text.size();
        qsizetype from = cr, to = cr;
        while (cr >= 0) {
            std::memmove(static_cast<void*>(data + to), data + from, sizeof(QChar) * std::size_t(cr - from));
            to += cr - from;
            data[to++] = QLatin1Char('\n');
            from = cr + 1;
            if (from == size) {
                m_afterCr = true;
            } else if (data[from] == QLatin1Char('\n')) {
                ++from;
                ++crLfs;
            } else {
                ++m_loneCrs;
            }
            cr = from < size ? QStringView(data + from, size - from).indexOf(QLatin1Char('\r')) : -1;
            if (cr >= 0) cr += from;
        }
        std::memmove(static_cast<void*>(data + to), data + from, sizeof(QChar) * std::size_t(size - from));
        text.truncate(to + size - from);
    }
    m_crLfs += crLfs;
    m_loneLfs += lineFeeds - crLfs;
    return text;
}

QString TextDecoder::finish()
{
    // A UTF-8 sequence cut off at the end is an error, and its replacement character comes here.
    const QByteArray tail = std::exchange(m_tail, {});
    QString text = tail.isEmpty() ? QString() : m_decoder.decode(tail);
    if (m_afterCr) ++m_loneCrs;
    m_afterCr = false;
    return text;
}

LineEnd TextDecoder::lineEnd() const
{
    const qsizetype loneCrs = m_loneCrs + (m_afterCr ? 1 : 0);
    if (m_loneLfs > 0 && m_crLfs == 0 && loneCrs == 0) return LineEnd::Lf;
    if (loneCrs > 0 && m_crLfs == 0 && m_loneLfs == 0) return LineEnd::Cr;
    return LineEnd::CrLf;
}

ViewerText decodeViewerText(QByteArrayView bytes)
{
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Latin1}) {
        TextDecoder decoder(encoding);
        QString text = decoder.decode(bytes);
        text += decoder.finish();
        if (decoder.hasError()) continue;
        const bool notText = decoder.isNotText();
        return {std::move(text), {encoding, decoder.lineEnd(), notText}, notText ? bytes.toByteArray() : QByteArray()};
    }
    return {}; // not reached: Latin-1 takes every byte
}

bool isReadableTextFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

std::optional<ViewerText> readViewerText(const QString& path)
{
    if (!isReadableTextFile(path)) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    file.close();
    return decodeViewerText(bytes);
}

std::optional<ViewerText> readViewerText(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    QByteArray bytes;
    char buffer[64 * 1024];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, qsizetype(in.gcount()));
    if (in.bad()) return std::nullopt;
    return decodeViewerText(bytes);
}

QByteArray encodeViewerText(const QString& text, const TextFormat& format)
{
    return encodeWhole(wholeText(text), format);
}

bool writeViewerText(const QString& path, const TextPieces& pieces, const TextFormat& format)
{
    QByteArray buffer;
    bool encodable = true;
    const auto save = [&](Encoding encoding) {
        buffer.clear();
        return saveChosenFile(path,
                              [&](QIODevice& file) {
                                  return encodePieces(pieces, encoding, format.lineEnd, &file, buffer, encodable);
                              })
            .isEmpty();
    };
    if (format.encoding == Encoding::Latin1) {
        if (save(Encoding::Latin1)) return true;
        // A character beyond Latin-1 would be written as "?": the text is saved as UTF-8 instead,
        // from the start, the file begun in Latin-1 given up.
        if (encodable) return false;
    }
    return save(Encoding::Utf8);
}

bool writeViewerBytes(const QString& path, QByteArrayView bytes)
{
    return saveChosenFile(path, bytes).isEmpty();
}

bool writeViewerText(const QString& path, const QString& text, const TextFormat& format)
{
    return writeViewerText(path, wholeText(text), format);
}
