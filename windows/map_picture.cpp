// map_picture.cpp: the map of one area in a longitude/latitude frame.
#include "windows/map_picture.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "windows/prerendered.h"

namespace {

const QColor sea(206, 226, 242);
const QColor land(246, 242, 228);
const QColor areaFill(132, 176, 96);
const QColor areaEdge(40, 80, 30);
const QColor otherEdge(150, 140, 120);
const QColor graticule(120, 140, 160);

constexpr int graticuleStep = 2; // degrees between grid lines
constexpr int labelStep = 4;     // degrees between labelled grid lines

// The label uses the absolute value and a hemisphere letter, so −40 with 'W' reads "40°W".
QString degreeLabel(int degrees, QChar hemisphere)
{
    return QString::number(std::abs(degrees)) + QChar(0x00B0) + hemisphere;
}

} // namespace

MapPicture::MapPicture(int area, std::shared_ptr<SharedOutlines> states, QWidget* parent)
    : PictureFrame(parent), m_area(area), m_states(std::move(states))
{
}

void MapPicture::paintEvent(QPaintEvent* event)
{
    // When a non-null prerendered image exists for "map_<area>" at this size and pixel ratio, it
    // is drawn alone, and the frame and live painting are skipped.
    const QImage drawn = prerenderedPicture(QStringLiteral("map_%1").arg(m_area), size(), devicePixelRatioF());
    if (!drawn.isNull()) {
        QPainter(this).drawImage(0, 0, drawn);
        return;
    }
    // Without it, the base class first draws the frame, and the map is then painted inside it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    paintMap(painter);
}

void MapPicture::paintMap(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The static empty vector keeps the reference valid when there are no shared outlines. The map
    // then shows "Mapa indisponível".
    static const std::vector<StateOutline> none;
    const std::vector<StateOutline>& states = m_states ? m_states->outlines() : none;

    QFont labelFont = font();
    labelFont.setPixelSize(8);
    labelFont.setBold(false);
    painter.setFont(labelFont);
    const QFontMetrics metrics(labelFont);

    // Room for the latitude labels on the left and the longitude labels below.
    const QRect inside = contentsRect();
    // The left margin leaves room for the latitude label "18°S" plus 5 px, and the top margin is 5
    // px.
    const QRectF room(inside.left() + metrics.horizontalAdvance(QStringLiteral("18°S")) + 5, inside.top() + 5, 0, 0);
    const double width = inside.right() - 5 - room.left();
    // The bottom margin leaves one text line plus 3 px for the longitude labels and their ticks.
    const double height = inside.bottom() - metrics.height() - 3 - room.top();
    // A single scale serves both axes, so a degree is square, and the frame is centred across any
    // spare width. For example, with width 300, height 200 and spans of 10° by 8°, min(30, 25) =
    // 25 px per degree, giving a 250×200 frame offset by 25 px.
    const double scale = std::min(width / (east - west), height / (north - south)); // pixels per degree
    const QRectF frame(room.left() + (width - scale * (east - west)) / 2, room.top(), scale * (east - west),
                       scale * (north - south));
    // Latitude grows upward, so y is measured down from north.
    const auto toPixel = [&](double lon, double lat) {
        return QPointF(frame.left() + (lon - west) * scale, frame.top() + (north - lat) * scale);
    };
    // This is the same mapping as toPixel, applied to whole paths. Scale is applied before the
    // translation, so x = frame.left + (lon − west)·scale and y = frame.top + (north − lat)·scale.
    QTransform degreesToPixels;
    degreesToPixels.translate(frame.left() - west * scale, frame.top() + north * scale);
    degreesToPixels.scale(scale, -scale);

    painter.fillRect(frame, sea);
    painter.save();
    // The clip keeps outlines and grid lines inside the frame, and restore lifts it before the
    // labels, which sit outside.
    painter.setClipRect(frame);
    {
        for (const StateOutline& state : states) {
            // States of m_area get the green fill and a heavier edge, while the rest are land with
            // a thin edge.
            const bool inArea = state.area == m_area;
            painter.setBrush(inArea ? areaFill : land);
            painter.setPen(QPen(inArea ? areaEdge : otherEdge, inArea ? 0.9 : 0.6));
            painter.drawPath(degreesToPixels.map(state.outline));
        }
    }
    painter.setPen(QPen(graticule, 0.5, Qt::DotLine));
    // Dotted lines run every graticuleStep degrees, from int(west) + 2 eastward and from
    // int(north) − 1 southward, with neither edge itself drawn.
    for (int lon = int(west) + graticuleStep; lon < east; lon += graticuleStep)
        painter.drawLine(toPixel(lon, north), toPixel(lon, south));
    for (int lat = int(north) - 1; lat > south; lat -= graticuleStep)
        painter.drawLine(toPixel(west, lat), toPixel(east, lat));
    painter.restore();

    {
        QFont abbreviationFont = labelFont;
        abbreviationFont.setBold(true);
        painter.setFont(abbreviationFont);
        const QFontMetrics abbreviationMetrics(abbreviationFont);
        for (const StateOutline& state : states) {
            if (state.area != m_area) continue;
            // The abbreviation is centred on the state's label point: half its width to the left
            // and half the font height above.
            const QPointF at = toPixel(state.labelPoint.x(), state.labelPoint.y());
            const QRectF box(at.x() - abbreviationMetrics.horizontalAdvance(state.abbreviation) / 2.0 - 1,
                             at.y() - abbreviationMetrics.height() / 2.0, 0, 0);
            QPainterPath text;
            text.addText(box.left() + 1, box.top() + abbreviationMetrics.ascent(), abbreviationFont,
                         state.abbreviation);
            // A white 2.2 px outline is stroked under the black fill, so the letters stay readable
            // over the fill and the borders.
            painter.setPen(QPen(Qt::white, 2.2));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(text);
            painter.fillPath(text, Qt::black);
        }
    }
    if (states.empty()) {
        painter.setPen(Qt::darkGray);
        painter.setFont(labelFont);
        painter.drawText(frame, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Mapa indisponível"));
    }

    painter.setFont(labelFont);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(frame);
    // Longitude labels come every labelStep degrees, each below a 2 px tick under the frame and
    // centred on it.
    for (int lon = int(west); lon <= east; lon += labelStep) {
        const QPointF at = toPixel(lon, south);
        const QString label = degreeLabel(lon, QLatin1Char('W'));
        painter.drawLine(at, at + QPointF(0, 2));
        painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(label) / 2.0, at.y() + 2 + metrics.ascent()),
                         label);
    }
    // Latitude labels end 3 px left of a 2 px tick and are roughly centred on it vertically,
    // starting one degree south of int(north).
    for (int lat = int(north) - 1; lat >= south + 1; lat -= labelStep) {
        const QPointF at = toPixel(west, lat);
        const QString label = degreeLabel(lat, QLatin1Char('S'));
        painter.drawLine(at, at - QPointF(2, 0));
        painter.drawText(QPointF(at.x() - 3 - metrics.horizontalAdvance(label), at.y() + metrics.ascent() / 2.0 - 1),
                         label);
    }
}
