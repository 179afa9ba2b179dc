// text_loader.cpp: large text files put into the viewer's text box piece by piece.
#include "viewer/text_loader.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

using Encoding = TextFormat::Encoding;

constexpr qint64 pieceSize = 1 << 20;
constexpr qint64 progressInterval = 200; // milliseconds between two calls of progress

// Appends decoded text to a document, linesPerParagraph lines to a paragraph, and tells the text
// box's layout how many lines each new paragraph has before it lays any out, so that the scroll
// bar counts lines from the start.
class ParagraphWriter
{
public:
    explicit ParagraphWriter(QTextDocument* document) : m_cursor(document) {}

    void append(QString text)
    {
        if (text.isEmpty()) return;
        // The decoded text ends its lines with "\n" alone. (A paragraph separator or a frame mark in
        // the text starts a paragraph of its own, and a line separator adds a line: the line counts
        // of those paragraphs are off until the text box lays them out, which puts them right.)
        QChar* const data = text.data();
        for (qsizetype i = text.indexOf(QLatin1Char('\n')); i >= 0; i = text.indexOf(QLatin1Char('\n'), i + 1)) {
            if (++m_lineEnds == linesPerParagraph)
                m_lineEnds = 0;
            else
                data[i] = QChar::LineSeparator;
        }
        m_cursor.beginEditBlock();
        QTextBlock block = m_cursor.block();
        m_cursor.insertText(text);
        QTextBlock last = m_cursor.block();
        for (; block.isValid() && block != last; block = block.next()) block.setLineCount(linesPerParagraph);
        last.setLineCount(m_lineEnds + 1);
        m_cursor.endEditBlock();
    }

private:
    QTextCursor m_cursor;
    int m_lineEnds = 0; ///< line ends in the paragraph written last
};

enum class Outcome { Loaded, NotUtf8, ReadFailed };

Outcome load(QFile& file, QTextDocument* document, TextDecoder& decoder,
             const std::function<void(int percent)>& progress)
{
    ParagraphWriter writer(document);
    const qint64 size = std::max<qint64>(file.size(), 1);
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    QByteArray piece(pieceSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), pieceSize);
        if (got <= 0) break;
        QString text = decoder.decode(QByteArrayView(piece.constData(), got));
        if (decoder.hasError()) return Outcome::NotUtf8;
        writer.append(std::move(text));
        if (progress && sinceProgress.elapsed() >= progressInterval) {
            progress(int(std::min<qint64>(100, file.pos() * 100 / size)));
            sinceProgress.restart();
        }
    }
    if (file.error() != QFileDevice::NoError) return Outcome::ReadFailed;
    QString rest = decoder.finish();
    if (decoder.hasError()) return Outcome::NotUtf8;
    writer.append(std::move(rest));
    return Outcome::Loaded;
}

} // namespace

void setViewerText(QPlainTextEdit* edit, QString text)
{
    if (text.count(QLatin1Char('\n')) < manyLines) {
        edit->setPlainText(text);
        return;
    }
    QTextDocument* document = edit->document();
    edit->clear();
    document->setUndoRedoEnabled(false);
    ParagraphWriter(document).append(std::move(text));
    document->setUndoRedoEnabled(true);
    edit->moveCursor(QTextCursor::Start);
    document->setModified(false);
}

std::optional<TextFormat> loadLargeTextFile(QPlainTextEdit* edit, const QString& path,
                                            const std::function<void(int percent)>& progress)
{
    if (!isReadableTextFile(path)) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QTextDocument* document = edit->document();
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Latin1}) {
        // Bytes that are not UTF-8 after all: the file is read again from its start, as Latin-1.
        if (!file.seek(0)) return std::nullopt;
        edit->clear();
        document->setUndoRedoEnabled(false);
        TextDecoder decoder(encoding);
        const Outcome outcome = load(file, document, decoder, progress);
        document->setUndoRedoEnabled(true);
        if (outcome == Outcome::NotUtf8) continue;
        edit->moveCursor(QTextCursor::Start);
        document->setModified(false);
        if (outcome == Outcome::ReadFailed) return std::nullopt;
        return TextFormat{encoding, decoder.lineEnd()};
    }
    return std::nullopt; // not reached: Latin-1 takes every byte
}
