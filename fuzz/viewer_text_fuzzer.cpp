// viewer_text_fuzzer.cpp: the viewer's reading and saving of any file: encodings, line ends,
// binary bytes, files read in pieces, and what stands where a save goes.
//
// Input: the first byte chooses the size of the pieces the file is read and saved in (1 + byte
// modulo 64, times one for every 4 KB of input) and, from its top two bits, what stands where the save goes: nothing,
// an earlier file, a pipe, or a symbolic link to a pipe. The rest is the file.
//
// Checks: the text shows no CR; it is read as UTF-8 exactly when the bytes are valid UTF-8; read in
// pieces it is the same text and format; a file that is not text (a NUL, or control characters no
// Latin-1 text holds) is kept byte for byte and saved as it was read. A text saved unchanged and
// read again is the same text (line and paragraph separators kept as characters) and format plus
// one line end, and when the file's line ends were all of one kind (or there were none), the saved
// bytes are the file's own plus that line end. A save over an earlier file replaces it, saved in
// pieces it writes the same bytes, and a save over a pipe (or a link to one) is refused and leaves
// the pipe as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/text.h"
#include "fuzz/fuzz_support.h"
#include "viewer/text_files.h"

namespace {

using fuzz::require;

// The viewer's text read with a TextDecoder in pieces of the size given.
ViewerText decodeInPieces(QByteArrayView bytes, qsizetype size)
{
    for (const auto encoding : {TextFormat::Encoding::Utf8, TextFormat::Encoding::Latin1}) {
        TextDecoder decoder(encoding);
        QString text;
        for (qsizetype at = 0; at < bytes.size(); at += size)
            text += decoder.decode(bytes.sliced(at, std::min(size, bytes.size() - at)));
        text += decoder.finish();
        if (!decoder.hasError()) return {text, {encoding, decoder.lineEnd(), decoder.isNotText()}, {}};
    }
    return {};
}

// True when the bytes' line ends are all of one kind, or there are none.
bool lineEndsAlike(std::string_view bytes)
{
    std::size_t crLf = 0, cr = 0, lf = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++crLf;
            ++i;
        } else if (bytes[i] == '\r') {
            ++cr;
        } else if (bytes[i] == '\n') {
            ++lf;
        }
    }
    return (crLf > 0) + (cr > 0) + (lf > 0) <= 1;
}

QByteArrayView lineEndOf(TextFormat::LineEnd lineEnd)
{
    return lineEnd == TextFormat::LineEnd::Lf ? "\n" : lineEnd == TextFormat::LineEnd::Cr ? "\r" : "\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    // Small pieces for small files, where every boundary gets tried; larger ones for large files.
    const qsizetype pieceSize = (1 + data[0] % 64) * std::max<qsizetype>(1, qsizetype(size) / 4096);
    const int target = data[0] >> 6;
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    const QByteArrayView bytes(file.data(), qsizetype(file.size()));

    const ViewerText read = decodeViewerText(bytes);
    require(!read.text.contains(QLatin1Char('\r')), "a CR shows in the text");
    require((read.format.encoding == TextFormat::Encoding::Utf8) == engine::is_valid_utf8(file),
            "a file read as UTF-8 exactly when it is not valid UTF-8");
    const ViewerText pieces = decodeInPieces(bytes, pieceSize);
    require(pieces.text == read.text && pieces.format == read.format, "a file read in pieces reads otherwise");

    require(read.format.notText == !read.asRead.isEmpty() && (!read.format.notText || read.asRead == bytes),
            "a file that is not text was not kept as it was read");
    // Saved unchanged, a text reads back the same; its separators are characters like any other.
    const QByteArray saved = read.format.notText ? read.asRead : encodeViewerText(read.text, read.format);
    if (!read.format.notText) {
        const ViewerText again = decodeViewerText(saved);
        require(again.text == read.text + QLatin1Char('\n') && again.format == read.format,
                "a file saved unchanged reads back otherwise");
        if (lineEndsAlike(file))
            require(saved == bytes.toByteArray() + lineEndOf(read.format.lineEnd).toByteArray(),
                    "a file saved unchanged lost its own bytes");
    }

    // The save itself, in pieces, onto what the input puts where it goes.
    const auto path = fuzz::scratch_dir() / "salvo.txt";
    const auto pipe = fuzz::scratch_dir() / "fila";
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(pipe, ec);
    if (target == 1) fuzz::write_scratch("salvo.txt", "anterior");
    if (target >= 2) require(::mkfifo(pipe.c_str(), 0644) == 0, "cannot make a pipe");
    if (target == 3) std::filesystem::create_symlink(pipe, path);
    const TextPieces inPieces = [&](const std::function<void(QStringView)>& sink) {
        for (qsizetype at = 0; at < read.text.size(); at += pieceSize)
            sink(QStringView(read.text).sliced(at, std::min(pieceSize, read.text.size() - at)));
    };
    const QString name = QString::fromStdString(target == 2 ? pipe.string() : path.string());
    const bool written =
        read.format.notText ? writeViewerBytes(name, read.asRead) : writeViewerText(name, inPieces, read.format);
    fuzz::require_no_open_files();
    if (target >= 2) {
        require(!written, "a save over a pipe was not refused");
        require(std::filesystem::symlink_status(pipe).type() == std::filesystem::file_type::fifo,
                "a save replaced a pipe");
    } else {
        require(written, "a save into the scratch folder failed");
        require(QByteArray::fromStdString(fuzz::read_whole(path)) == saved, "a save in pieces wrote other bytes");
    }
    return 0;
}
