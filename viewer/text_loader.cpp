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
constexpr const char* groupedLinesProperty = "ruzerurGroupedLines";
constexpr qint64 progressInterval = 200; // milliseconds between two calls of progress

// Appends decoded text to a document, linesPerParagraph lines to a paragraph, and tells the text
// box's layout how many lines each new paragraph has before it lays any out, so that the scroll
// bar counts lines from the start.
class ParagraphWriter
{
public:
    /// grouped: linesPerParagraph lines to a paragraph; otherwise one line to a paragraph, as
    /// setPlainText puts them.
    ParagraphWriter(QTextDocument* document, bool grouped) : m_cursor(document), m_grouped(grouped)
    {
        document->setProperty(groupedLinesProperty, grouped);
    }

    void append(QString text)
    {
        if (text.isEmpty()) return;
        if (!m_grouped) {
            m_cursor.insertText(text);
            return;
        }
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
    bool m_grouped;
    int m_lineEnds = 0; ///< line ends in the paragraph written last
};

enum class Outcome { Loaded, NotUtf8, OwnLineSeparators, ReadFailed };

Outcome load(QFile& file, QTextDocument* document, TextDecoder& decoder, bool grouped,
             const std::function<void(int percent)>& progress)
{
    ParagraphWriter writer(document, grouped);
    const qint64 size = std::max<qint64>(file.size(), 1);
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    QByteArray piece(pieceSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), pieceSize);
        if (got <= 0) break;
        QString text = decoder.decode(QByteArrayView(piece.constData(), got));
        if (decoder.hasError()) return Outcome::NotUtf8;
        if (grouped && text.contains(QChar::LineSeparator)) return Outcome::OwnLineSeparators;
        writer.append(std::move(text));
        if (progress && sinceProgress.elapsed() >= progressInterval) {
            progress(int(std::min<qint64>(100, file.pos() * 100 / size)));
            sinceProgress.restart();
        }
    }
    if (file.error() != QFileDevice::NoError) return Outcome::ReadFailed;
    QString rest = decoder.finish();
    if (decoder.hasError()) return Outcome::NotUtf8;
    if (grouped && rest.contains(QChar::LineSeparator)) return Outcome::OwnLineSeparators;
    writer.append(std::move(rest));
    return Outcome::Loaded;
}

} // namespace

void setViewerText(QPlainTextEdit* edit, QString text)
{
    if (text.count(QLatin1Char('\n')) < manyLines || text.contains(QChar::LineSeparator)) {
        edit->setPlainText(text);
        edit->document()->setProperty(groupedLinesProperty, false);
        return;
    }
    QTextDocument* document = edit->document();
    edit->clear();
    document->setUndoRedoEnabled(false);
    ParagraphWriter(document, true).append(std::move(text));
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
    bool grouped = true;
    for (Encoding encoding = Encoding::Utf8;;) {
        // Bytes that are not UTF-8 after all: the file is read again from its start, as Latin-1;
        // a line separator of the file's own: again, a line to a paragraph.
        if (!file.seek(0)) return std::nullopt;
        edit->clear();
        document->setUndoRedoEnabled(false);
        TextDecoder decoder(encoding);
        const Outcome outcome = load(file, document, decoder, grouped, progress);
        document->setUndoRedoEnabled(true);
        if (outcome == Outcome::NotUtf8) {
            encoding = Encoding::Latin1;
            continue;
        }
        if (outcome == Outcome::OwnLineSeparators) {
            grouped = false;
            continue;
        }
        edit->moveCursor(QTextCursor::Start);
        document->setModified(false);
        if (outcome == Outcome::ReadFailed) return std::nullopt;
        return TextFormat{encoding, decoder.lineEnd(), decoder.isNotText()};
    }
}

bool hasGroupedLines(const QTextDocument* document)
{
    return document->property(groupedLinesProperty).toBool();
}

TextPieces documentLines(const QTextDocument* document)
{
    const bool grouped = hasGroupedLines(document);
    return [document, grouped](const std::function<void(QStringView)>& sink) {
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            if (block != document->begin()) sink(u"\n");
            QString text = block.text();
            if (grouped) text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            sink(text);
        }
    };
}
