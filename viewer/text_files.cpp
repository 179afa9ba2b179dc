// text_files.cpp: reading and saving the text files the viewer shows.
#include "viewer/text_files.h"

#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "engine/text.h"

namespace {

QString viewerTextOf(std::string_view bytes)
{
    QString text = QString::fromStdString(engine::to_utf8(bytes));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

std::optional<QString> readViewerText(const QString& path)
{
    // Only regular files: a pipe may block the open for ever and a device may never end.
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    file.close();
    return viewerTextOf(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::optional<QString> readViewerText(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    char buffer[64 * 1024];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return viewerTextOf(bytes);
}

bool writeViewerText(const QString& path, const QString& text)
{
    QString withLineEnds = text;
    withLineEnds.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    withLineEnds += QLatin1String("\r\n");

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = withLineEnds.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
