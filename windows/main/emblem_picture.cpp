// emblem_picture.cpp: the program's emblem.
#include "windows/main/emblem_picture.h"

#include <QPainter>
#include <QPainterPath>

#include "toolkit/fonts.h"

namespace {

// Colours shared by the thermometer and the lettering: glass fills the tube and bulb, mercury
// marks the column, the inner bulb and the version number, and ink draws outlines, ticks, the name
// and the subtitle.
const QColor glass(236, 240, 244);
const QColor mercury(204, 30, 30);
const QColor ink(20, 40, 90);

// A thermometer standing in rect: a tube with a scale and a round bulb at its foot.
void drawThermometer(QPainter& painter, const QRectF& rect)
{
    // The bulb spans the full width of rect, while the tube is 0.42 of it. For a width of 20, the
    // tube is 8.4 wide and the bulb radius is 10, so the bulb's centre sits 10 above the bottom.
    const double tubeWidth = rect.width() * 0.42;
    const double bulbRadius = rect.width() / 2;
    const QPointF bulbCentre(rect.center().x(), rect.bottom() - bulbRadius);
    // The tube runs from the top of rect down to the bulb's centre, so its lower end is hidden
    // inside the bulb.
    const QRectF tube(rect.center().x() - tubeWidth / 2, rect.top(), tubeWidth, bulbCentre.y() - rect.top());

    QPainterPath body;
    body.addRoundedRect(tube, tubeWidth / 2, tubeWidth / 2);
    body.addEllipse(bulbCentre, bulbRadius, bulbRadius);
    // Merging the rounded tube and the circle into one outline lets the pen draw a single contour,
    // with no seam where the two shapes overlap.
    body = body.simplified();
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(glass);
    painter.drawPath(body);

    const double column = tubeWidth * 0.45;
    // The red column starts 30% of the way down the tube and reaches the bulb's centre, where it
    // meets the smaller red disc drawn inside the bulb.
    const QRectF level(rect.center().x() - column / 2, tube.top() + tube.height() * 0.3, column,
                       bulbCentre.y() - (tube.top() + tube.height() * 0.3));
    painter.setPen(Qt::NoPen);
    painter.setBrush(mercury);
    painter.drawRect(level);
    painter.drawEllipse(bulbCentre, bulbRadius * 0.72, bulbRadius * 0.72);

    painter.setPen(QPen(ink, 0.8));
    const int ticks = 8;
    for (int i = 0; i <= ticks; ++i) {
        // The marks are spaced between the centres of the tube's rounded ends. Eight steps give
        // nine marks, from tube.top() + tubeWidth/2 down to tube.bottom() - tubeWidth/2.
        const double y = tube.top() + tubeWidth / 2 + i * (tube.height() - tubeWidth) / ticks;
        // Marks with an even index are longer: 0.7 of the tube width against 0.4.
        const double length = i % 2 == 0 ? tubeWidth * 0.7 : tubeWidth * 0.4;
        // Each mark starts one pixel right of the tube, so it does not overlap the glass outline.
        painter.drawLine(QPointF(tube.right() + 1, y), QPointF(tube.right() + 1 + length, y));
    }
}

} // namespace

EmblemPicture::EmblemPicture(QWidget* parent) : PictureFrame(parent) {}

void EmblemPicture::paintEvent(QPaintEvent* event)
{
    // The frame is drawn first, so everything painted after it lands on top of the border.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inside = contentsRect().adjusted(6, 10, -6, -10);

    // The thermometer takes a fifth of the inner width. The lettering gets what is left after a
    // 16-pixel gap.
    const double thermometerWidth = inside.width() * 0.2;
    drawThermometer(painter, QRectF(inside.left() + 4, inside.top(), thermometerWidth, inside.height()));

    const QRectF words(inside.left() + thermometerWidth + 16, inside.top(),
                       inside.right() - inside.left() - thermometerWidth - 16, inside.height());
    QFont name = font();
    name.setBold(true);
    const QString programName = QStringLiteral("Ruzerur");
    // The starting size scales with the text area: a 210-pixel-wide area starts the name at
    // int(210 / 4.2) = 50 pixels.
    name = sized(name, fittingSize(name, programName, words.width(), int(words.width() / 4.2), 7, 1, FontUnit::Pixels),
                 FontUnit::Pixels); // as large as fits
    painter.setPen(ink);
    painter.setFont(name);
    // The three text bands sit at fixed fractions of the height: name at 18%, subtitle at 42%,
    // version at 70%.
    painter.drawText(QRectF(words.left(), words.top() + words.height() * 0.18, words.width(), words.height() * 0.2),
                     Qt::AlignLeft | Qt::AlignVCenter, programName);

    QFont subtitle = font();
    // The subtitle size is not fitted, only scaled: for 210 pixels it is int(210 / 8.5) = 24. The
    // explicit line break splits it into two lines.
    subtitle.setPixelSize(int(words.width() / 8.5));
    painter.setFont(subtitle);
    painter.drawText(QRectF(words.left(), words.top() + words.height() * 0.42, words.width(), words.height() * 0.22),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Estimativa de\nTemperatura"));

    QFont version = font();
    version.setBold(true);
    // The version number is scaled the same way, for example int(210 / 4.5) = 46 pixels, and drawn
    // in the mercury colour.
    version.setPixelSize(int(words.width() / 4.5));
    painter.setPen(mercury);
    painter.setFont(version);
    painter.drawText(QRectF(words.left(), words.top() + words.height() * 0.7, words.width(), words.height() * 0.22),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("2.0"));
}
