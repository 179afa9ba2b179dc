// text_files.cpp: reading and saving the text files the viewer shows.
#include "viewer/text_files.h"

#include <string>
#include <string_view>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "engine/text.h"

std::optional<QString> readViewerText(const QString& path)
{
    // Only regular files: a pipe may block the open for ever and a device may never end.
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    file.close();

    const std::string utf8 =
        engine::to_utf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    QString text = QString::fromStdString(utf8);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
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
