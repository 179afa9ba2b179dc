// banner_picture.cpp: the banner of the background window, in embossed letters.
#include "windows/main/banner_picture.h"

#include <QPainter>
#include <QPainterPath>

#include "toolkit/fonts.h"
#include "windows/main/prerendered.h"

namespace {

const QColor face(236, 226, 150);
const QColor light(255, 255, 235);
const QColor shade(120, 104, 40);

// Text raised from the surface: a light edge up and left, a shaded edge down and right.
void drawEmbossed(QPainter& painter, const QPointF& baseline, const QFont& font, const QString& text, double depth)
{
    QPainterPath path;
    path.addText(baseline, font, text);
    painter.fillPath(path.translated(depth, depth), shade);
    painter.fillPath(path.translated(-depth, -depth), light);
    painter.fillPath(path, face);
}

} // namespace

BannerPicture::BannerPicture(QWidget* parent) : QWidget(parent) {}

void BannerPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage drawn = prerenderedPicture(QStringLiteral("banner"), size(), devicePixelRatioF());
    if (!drawn.isNull()) {
        painter.drawImage(0, 0, drawn);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();

    QFont name = font();
    name.setBold(true);
    name.setPixelSize(int(area.height() * 0.46));
    drawEmbossed(painter, QPointF(area.left() + 14, area.top() + area.height() * 0.56), name, QStringLiteral("Ruzerur"),
                 1.6);

    QFont words = font();
    words.setBold(true);
    const QString subtitle = QStringLiteral("Estimativa de Temperatura");
    // As large as fits the banner's width.
    words =
        sized(words, fittingSize(words, subtitle, area.width() - 24, int(area.height() * 0.17), 7, 1, FontUnit::Pixels),
              FontUnit::Pixels);
    drawEmbossed(painter, QPointF(area.left() + 16, area.top() + area.height() * 0.86), words, subtitle, 1.0);
}
