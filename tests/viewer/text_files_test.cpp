// text_files_test.cpp: the viewer's reading and saving of text files: encodings, line ends,
// pieces, and the bytes a save writes back.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "viewer/text_files.h"

using Encoding = TextFormat::Encoding;
using LineEnd = TextFormat::LineEnd;

Q_DECLARE_METATYPE(TextFormat)

namespace {

// The text of bytes decoded by a TextDecoder given pieces of size bytes (the last may be shorter).
ViewerText decodeInPieces(const QByteArray& bytes, Encoding encoding, qsizetype size)
{
    TextDecoder decoder(encoding);
    QString text;
    for (qsizetype at = 0; at < bytes.size(); at += size)
        text += decoder.decode(QByteArrayView(bytes).sliced(at).first(std::min(size, bytes.size() - at)));
    text += decoder.finish();
    return {text, {decoder.hasError() ? Encoding::Latin1 : encoding, decoder.lineEnd()}};
}

} // namespace

class TextFilesTest final : public QObject
{
    Q_OBJECT

private slots:
    // A file saved unchanged gets back its own bytes and one more line end of its own kind. Once
    // every save wrote UTF-8 with CR LF: a Latin-1 file came back as UTF-8, LF and CR line ends as
    // CR LF, and a binary file grew by half.
    void savedUnchangedKeepsItsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<TextFormat>("format");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("report: UTF-8, CR LF")
            << QByteArray("\xC3\x81rea 1\r\nM\xC3\xAAs\r\n") << QString::fromUtf8("Área 1\nMês\n")
            << TextFormat{Encoding::Utf8, LineEnd::CrLf} << QByteArray("\xC3\x81rea 1\r\nM\xC3\xAAs\r\n\r\n");
        QTest::newRow("Latin-1, CR LF") << QByteArray("\xC1rea\r\nM\xEAs") << QString::fromUtf8("Área\nMês")
                                        << TextFormat{Encoding::Latin1, LineEnd::CrLf}
                                        << QByteArray("\xC1rea\r\nM\xEAs\r\n");
        QTest::newRow("Latin-1, LF") << QByteArray("Cear\xE1\nPiau\xED\n") << QString::fromUtf8("Ceará\nPiauí\n")
                                     << TextFormat{Encoding::Latin1, LineEnd::Lf}
                                     << QByteArray("Cear\xE1\nPiau\xED\n\n");
        QTest::newRow("UTF-8, LF") << QByteArray("a\nb") << QStringLiteral("a\nb")
                                   << TextFormat{Encoding::Utf8, LineEnd::Lf} << QByteArray("a\nb\n");
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringLiteral("a\nb\n")
                                 << TextFormat{Encoding::Utf8, LineEnd::Cr} << QByteArray("a\rb\r\r");
        QTest::newRow("no line end takes CR LF")
            << QByteArray("linha") << QStringLiteral("linha") << TextFormat{} << QByteArray("linha\r\n");
        QTest::newRow("empty file") << QByteArray() << QString() << TextFormat{} << QByteArray("\r\n");
        QTest::newRow("byte-order mark kept")
            << QByteArray("\xEF\xBB\xBFX\n") << QChar(0xFEFF) + QStringLiteral("X\n")
            << TextFormat{Encoding::Utf8, LineEnd::Lf} << QByteArray("\xEF\xBB\xBFX\n\n");
        // Mixed line ends become CR LF, the line end the viewer writes when a file has no single kind.
        QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\r") << QStringLiteral("a\nb\nc\n") << TextFormat{}
                                         << QByteArray("a\r\nb\r\nc\r\n\r\n");
        QTest::newRow("UTF-8 cut off at the end is Latin-1")
            << QByteArray("M\xC3\xAAs \xC3") << QString::fromUtf8("MÃªs Ã")
            << TextFormat{Encoding::Latin1, LineEnd::CrLf} << QByteArray("M\xC3\xAAs \xC3\r\n");
        QByteArray binary;
        for (int i = 0; i < 256; ++i)
            if (i != '\r' && i != '\n') binary += char(i);
        // Not text: saved as it was read, without the line end a text gets.
        QTest::newRow("binary, every byte")
            << binary << QString::fromLatin1(binary) << TextFormat{Encoding::Latin1, LineEnd::CrLf, true} << binary;
        QTest::newRow("binary with lone LFs and CR LF")
            << QByteArray("\x89PNG\r\n\x1A\n\0\r", 10) << QString::fromLatin1("\x89PNG\n\x1A\n\0\n", 9)
            << TextFormat{Encoding::Latin1, LineEnd::CrLf, true} << QByteArray("\x89PNG\r\n\x1A\n\0\r", 10);
    }

    void savedUnchangedKeepsItsBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(TextFormat, format);
        QFETCH(QByteArray, saved);
        const ViewerText read = decodeViewerText(bytes);
        QCOMPARE(read.text, shown);
        QVERIFY(read.format == format);
        QCOMPARE(read.format.notText ? read.asRead : encodeViewerText(read.text, read.format), saved);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        QVERIFY(read.format.notText ? writeViewerBytes(path, read.asRead)
                                    : writeViewerText(path, read.text, read.format));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved);
    }

    void latin1TextWithACharacterBeyondIsSavedAsUtf8()
    {
        const TextFormat latin1{Encoding::Latin1, LineEnd::Lf};
        QCOMPARE(encodeViewerText(QString::fromUtf8("Pre\xC3\xA7o: 5 \xE2\x82\xAC"), latin1),
                 QByteArray("Pre\xC3\xA7o: 5 \xE2\x82\xAC\n"));
        // The same through a file, where the Latin-1 bytes written before the euro sign are undone.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        QVERIFY(writeViewerText(path, QString(300000, QChar(0xE7)) + QChar(0x20AC), latin1));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QString(300000, QChar(0xE7)).toUtf8() + "\xE2\x82\xAC\n");
    }

    // Lines end with "\n"; a line or paragraph separator is a character of the text, kept: once
    // saved as a line end. (The viewer turns its own separators into line ends before it saves.)
    void lineAndParagraphSeparatorsAreCharacters()
    {
        const QString text = QStringLiteral("a") + QChar::LineSeparator + QStringLiteral("b") +
                             QChar::ParagraphSeparator + QStringLiteral("c\nd");
        QCOMPARE(encodeViewerText(text, {}), QByteArray("a\xE2\x80\xA8"
                                                        "b\xE2\x80\xA9"
                                                        "c\r\nd\r\n"));
        // Latin-1 cannot write them: such a text is saved as UTF-8.
        QCOMPARE(encodeViewerText(text, {Encoding::Latin1, LineEnd::Lf}), QByteArray("a\xE2\x80\xA8"
                                                                                     "b\xE2\x80\xA9"
                                                                                     "c\nd\n"));
        // In Latin-1, the bytes a separator takes in UTF-8 are letters like any others.
        QCOMPARE(encodeViewerText(QString::fromLatin1("\xE2\x80\xA8"), {Encoding::Latin1, LineEnd::Lf}),
                 QByteArray("\xE2\x80\xA8\n"));
        const QByteArray file = "um\xE2\x80\xA8"
                                "dois\n";
        QCOMPARE(encodeViewerText(decodeViewerText(file).text, decodeViewerText(file).format), file + "\n");
    }

    // Bytes that are not text: a NUL, or control characters no text holds where the bytes are not
    // UTF-8. They are kept to be saved as they are.
    void bytesThatAreNotTextAreKeptAsRead()
    {
        const QByteArray nul("a\0b\n", 4), controls("Cear\xE1\x01\n"), text("Cear\xE1\t\f\v\r\n");
        QVERIFY(decodeViewerText(nul).format.notText);
        QCOMPARE(decodeViewerText(nul).asRead, nul);
        QVERIFY(decodeViewerText(controls).format.notText);
        QVERIFY(!decodeViewerText(text).format.notText);
        QVERIFY(decodeViewerText(text).asRead.isEmpty());
        // Valid UTF-8 with control characters (a coloured log) is text.
        QVERIFY(!decodeViewerText("\x1B[31mvermelho\x1B[0m\n").format.notText);
    }

    // A large text is saved a piece at a time (the paragraphs of the text box). Once a surrogate
    // pair cut between two pieces lost its second half.
    void savedInPiecesAsWhole()
    {
        const QString text = QString::fromUtf8("a\xF0\x9F\x8C\xA1"
                                               "b\xC3\xA7\n\xF0\x9F\x8C\xA1") +
                             QChar::LineSeparator + QStringLiteral("fim");
        QTemporaryDir dir;
        for (const TextFormat format : {TextFormat{}, TextFormat{Encoding::Latin1, LineEnd::Lf}}) {
            for (const qsizetype size : {1, 2, 3}) {
                const TextPieces pieces = [&](const std::function<void(QStringView)>& sink) {
                    for (qsizetype at = 0; at < text.size(); at += size)
                        sink(QStringView(text).sliced(at, std::min(size, text.size() - at)));
                };
                const QString path = dir.filePath(QStringLiteral("f.txt"));
                QVERIFY(writeViewerText(path, pieces, format));
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll(), encodeViewerText(text, format));
            }
        }
        QCOMPARE(encodeViewerText(text, {}), QByteArray("a\xF0\x9F\x8C\xA1"
                                                        "b\xC3\xA7\r\n\xF0\x9F\x8C\xA1\xE2\x80\xA8"
                                                        "fim\r\n"));
    }

    // A large file is read a piece at a time: a CR LF or a UTF-8 character cut between two pieces
    // must come out as from the whole.
    void decodesAlikeInAnyPieces_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF") << QByteArray("um\r\ndois\r\n\r\ntr\xC3\xAAs\r\n");
        QTest::newRow("lone CR and LF") << QByteArray("\ra\r\rb\nc\n\r");
        QTest::newRow("two, three and four-byte characters") << QByteArray("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\xA1\r\nx");
        QTest::newRow("invalid in the middle") << QByteArray("ok\r\n\xE2\x82 no\r\n");
        QTest::newRow("cut off at the end") << QByteArray("ok\xF0\x9F\x8C");
    }

    void decodesAlikeInAnyPieces()
    {
        QFETCH(QByteArray, bytes);
        const ViewerText whole = decodeViewerText(bytes);
        for (const qsizetype size : {1, 2, 3, 5}) {
            ViewerText pieces = decodeInPieces(bytes, Encoding::Utf8, size);
            if (pieces.format.encoding == Encoding::Latin1) pieces = decodeInPieces(bytes, Encoding::Latin1, size);
            QCOMPARE(pieces.text, whole.text);
            QVERIFY2(pieces.format == whole.format, qPrintable(QStringLiteral("pieces of %1").arg(size)));
        }
    }
};

QTEST_GUILESS_MAIN(TextFilesTest)
#include "text_files_test.moc"
