// prerendered.cpp: pictures of the windows drawn once by the build.
#include "windows/prerendered.h"

#include <QResource>
#include <QSize>
#include <QString>

QImage prerenderedPicture(const QString& name, const QSize& size, qreal devicePixelRatio)
{
    if (devicePixelRatio == 1) {
        // Stored uncompressed, so the resource's bytes are the pixels, in place.
        const QResource pixels(QStringLiteral(":/pictures/") + name + QStringLiteral(".argb"));
        if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression ||
            pixels.size() != qint64(size.width()) * size.height() * 4)
            return {};
        return QImage(pixels.data(), size.width(), size.height(), size.width() * 4, prerenderedFormat);
    }
    if (devicePixelRatio == 2) {
        QImage picture(QStringLiteral(":/pictures/") + name + QStringLiteral("@2x.png"));
        if (picture.size() != size * 2) return {};
        picture.setDevicePixelRatio(2);
        return picture;
    }
    return {};
}
