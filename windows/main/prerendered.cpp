// prerendered.cpp: pictures of the windows drawn once by the build.
#include "windows/main/prerendered.h"

#include <QResource>
#include <QSize>
#include <QString>

QImage prerenderedPicture(const QString& name, const QSize& size, qreal devicePixelRatio)
{
    if (devicePixelRatio != 1 && devicePixelRatio != 2) return {};
    const QString stem = QStringLiteral(":/pictures/") + name;
    if (devicePixelRatio == 1) {
        // Stored uncompressed, so the resource's bytes are the pixels, in place.
        const QResource pixels(stem + QStringLiteral(".argb"));
        if (pixels.isValid() && pixels.compressionAlgorithm() == QResource::NoCompression &&
            pixels.size() == qint64(size.width()) * size.height() * 4)
            return QImage(pixels.data(), size.width(), size.height(), size.width() * 4, prerenderedFormat);
    }
    const int ratio = int(devicePixelRatio);
    QImage picture(stem + (ratio == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png")), "PNG");
    if (picture.size() != size * ratio) return {};
    picture.setDevicePixelRatio(ratio);
    return picture;
}
