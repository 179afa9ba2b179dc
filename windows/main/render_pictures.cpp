// render_pictures.cpp: draws the pictures the program shows at start (the background window's
// banner and the three area maps) into PNG files, once, at build time, with the same code the
// windows draw them with; the program carries them as resources.
//
//   render_pictures OUTLINE-FILE OUTPUT-FOLDER
//
// Writes banner, map_1 .. map_3, each the size its widget has in the windows: as plain pixels
// (.argb) and as .png for ordinary screens, and as "@2x.png" for screens of twice the density; the
// build picks which of them the program carries.
#include <cstdio>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QWidget>

#include "toolkit/fonts.h"
#include "toolkit/twips.h"
#include "windows/common/state_outlines.h"
#include "windows/main/banner_picture.h"
#include "windows/main/map_picture.h"
#include "windows/main/prerendered.h"

namespace {

// Writes the widget as name.argb (its plain pixels) and name.png, and as name@2x.png.
bool save(QWidget& widget, const QString& folder, const QString& name, bool withBackground)
{
    for (const int ratio : {1, 2}) {
        QImage picture(widget.size() * ratio, prerenderedFormat);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        const QWidget::RenderFlags flags =
            withBackground ? QWidget::DrawWindowBackground | QWidget::DrawChildren : QWidget::DrawChildren;
        widget.render(&picture, QPoint(), QRegion(), flags);
        const QString png =
            QDir(folder).filePath(name + (ratio == 2 ? QStringLiteral("@2x") : QString()) + QStringLiteral(".png"));
        bool written = picture.save(png, "PNG");
        QString file = png;
        if (written && ratio == 1) {
            file = QDir(folder).filePath(name + QStringLiteral(".argb"));
            QFile out(file);
            const auto size = qint64(picture.sizeInBytes());
            written = out.open(QIODevice::WriteOnly) &&
                      out.write(reinterpret_cast<const char*>(picture.constBits()), size) == size;
        }
        if (!written) {
            std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_pictures OUTLINE-FILE OUTPUT-FOLDER\n");
        return 2;
    }
    const std::filesystem::path outlineFile = argv[1];
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);

    BannerPicture banner;
    banner.resize(twips::size(4170, 1650)); // as in the background window
    if (!save(banner, folder, QStringLiteral("banner"), false)) return 1;

    const auto outlines = std::make_shared<SharedOutlines>(outlineFile, MapPicture::detail);
    if (outlines->outlines().empty()) {
        std::fprintf(stderr, "render_pictures: cannot read the outlines in %s\n", outlineFile.c_str());
        return 1;
    }
    for (int area = 1; area <= 3; ++area) {
        MapPicture map(area, outlines);
        map.setFont(classicFont(8.25, false)); // the main window's font
        map.resize(twips::size(2400, 2880));   // as in the main window
        if (!save(map, folder, QStringLiteral("map_%1").arg(area), true)) return 1;
    }
    return 0;
}
