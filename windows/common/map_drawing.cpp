// map_drawing.cpp: the map of the Northeast of Brazil in its longitude/latitude frame.
#include "windows/common/map_drawing.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor sea(206, 226, 242);
const QColor land(246, 242, 228);
const QColor areaFill(132, 176, 96);
const QColor areaEdge(40, 80, 30);
const QColor otherEdge(150, 140, 120);
const QColor graticule(120, 140, 160);

constexpr int graticuleStep = 2; // degrees between grid lines
constexpr int labelStep = 4;     // degrees between labelled grid lines

QString degreeLabel(int degrees, QChar hemisphere)
{
    // The absolute value goes with a hemisphere letter, so -38 with 'W' reads "38°W".
    return QString::number(std::abs(degrees)) + QChar(0x00B0) + hemisphere;
}

void drawAbbreviations(QPainter& painter, const MapFrame& frame, const QFont& labelFont, int area,
                       const std::vector<StateOutline>& states)
{
    QFont abbreviationFont = labelFont;
    abbreviationFont.setBold(true);
    painter.setFont(abbreviationFont);
    const QFontMetrics metrics(abbreviationFont);
    for (const StateOutline& state : states) {
        // The states of the area; with none chosen, those of the three areas, never their
        // neighbours (whose labels fall on the frame's edges and its degree labels).
        if (area > 0 ? state.area != area : state.area == 0) continue;
        const QPointF at = frame.toPixel(state.labelPoint.x(), state.labelPoint.y());
        QPainterPath text;
        // Centres the text on the label point: half the advance to the left, and the baseline
        // placed so the line's height is centred vertically.
        text.addText(at.x() - metrics.horizontalAdvance(state.abbreviation) / 2.0,
                     at.y() - metrics.height() / 2.0 + metrics.ascent(), abbreviationFont, state.abbreviation);
        // A 2.2-wide white stroke is drawn first and the black fill over it, leaving a white halo
        // that keeps letters readable over outlines and fills.
        painter.setPen(QPen(Qt::white, 2.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(text);
        painter.fillPath(text, Qt::black);
    }
}

void drawDegreeLabels(QPainter& painter, const MapFrame& frame, const QFont& labelFont)
{
    const QFontMetrics metrics(labelFont);
    painter.setFont(labelFont);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(frame.rect());
    // Labels go along the bottom edge every 4° from int(west); the cast truncates toward zero.
    for (int lon = int(MapFrame::west); lon <= MapFrame::east; lon += labelStep) {
        const QPointF at = frame.toPixel(lon, MapFrame::south);
        const QString label = degreeLabel(lon, QLatin1Char('W'));
        painter.drawLine(at, at + QPointF(0, 2));
        painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(label) / 2.0, at.y() + 2 + metrics.ascent()),
                         label);
    }
    // Starts one degree below int(north) and stops above the south edge, the same offset the grid
    // uses, so each labelled parallel falls on a grid line.
    for (int lat = int(MapFrame::north) - 1; lat >= MapFrame::south + 1; lat -= labelStep) {
        const QPointF at = frame.toPixel(MapFrame::west, lat);
        const QString label = degreeLabel(lat, QLatin1Char('S'));
        painter.drawLine(at, at - QPointF(2, 0));
        // Right-aligned 3 px left of the frame and vertically centred on the parallel.
        painter.drawText(QPointF(at.x() - 3 - metrics.horizontalAdvance(label), at.y() + metrics.ascent() / 2.0 - 1),
                         label);
    }
}

} // namespace

MapFrame::MapFrame(const QRect& contents, const QFont& labelFont)
{
    // Room for the latitude labels on the left and the longitude labels below.
    const QFontMetrics metrics(labelFont);
    // Reserves the width of "18°S" plus 5 px for latitude labels, and one text line plus 3 px at
    // the bottom for longitude labels.
    const double left = contents.left() + metrics.horizontalAdvance(QStringLiteral("18°S")) + 5;
    const double top = contents.top() + 5;
    const double width = contents.right() - 5 - left;
    const double height = contents.bottom() - metrics.height() - 3 - top;
    // One scale for both axes keeps a degree of longitude as wide as a degree of latitude; the
    // smaller fit wins. The 0.01 floor keeps the scale positive for tiny or inverted contents, so
    // toDegrees never divides by zero.
    m_scale = std::max(0.01, std::min(width / (east - west), height / (north - south)));
    // Centred horizontally in the free width and aligned to the top.
    m_rect =
        QRectF(left + (width - m_scale * (east - west)) / 2, top, m_scale * (east - west), m_scale * (north - south));
}

QPointF MapFrame::toPixel(double lon, double lat) const
{
    // Pixel y grows downward, so latitude is measured down from north.
    return QPointF(m_rect.left() + (lon - west) * m_scale, m_rect.top() + (north - lat) * m_scale);
}

QPointF MapFrame::toDegrees(const QPointF& pixel) const
{
    // Inverse of toPixel: toDegrees(toPixel(lon, lat)) gives back (lon, lat).
    return QPointF(west + (pixel.x() - m_rect.left()) / m_scale, north - (pixel.y() - m_rect.top()) / m_scale);
}

QTransform MapFrame::degreesToPixels() const
{
    QTransform transform;
    // Qt applies the last operation first, so a point is scaled and then translated: x = left +
    // (lon - west)·scale and y = top + (north - lat)·scale, the same as toPixel.
    transform.translate(m_rect.left() - west * m_scale, m_rect.top() + north * m_scale);
    transform.scale(m_scale, -m_scale);
    return transform;
}

QFont mapLabelFont(const QFont& font, int pixelSize)
{
    QFont label = font;
    label.setPixelSize(pixelSize);
    // Bold is cleared so the degree labels never inherit it; the abbreviations turn it back on for
    // themselves.
    label.setBold(false);
    return label;
}

void drawStateLabels(QPainter& painter, const MapFrame& frame, const QFont& labelFont, int area,
                     const std::vector<StateOutline>* states)
{
    // With no outlines, nothing is drawn.
    if (states) drawAbbreviations(painter, frame, labelFont, area, *states);
}

void drawNortheastMap(QPainter& painter, const MapFrame& frame, const QFont& labelFont, int area,
                      const std::vector<StateOutline>* states)
{
    // Painting order: sea, then outlines and grid clipped to the frame, then unclipped
    // abbreviations, then the placeholder text, and last the frame border and degree labels on
    // top.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(frame.rect(), sea);
    painter.save();
    // Clipping keeps outlines and grid lines that reach past the frame out of the label margins.
    painter.setClipRect(frame.rect());
    const QTransform degreesToPixels = frame.degreesToPixels();
    if (states) {
        for (const StateOutline& state : *states) {
            const bool inArea = area > 0 && state.area == area;
            painter.setBrush(inArea ? areaFill : land);
            painter.setPen(QPen(inArea ? areaEdge : otherEdge, inArea ? 0.9 : 0.6));
            painter.drawPath(degreesToPixels.map(state.outline));
        }
    }
    painter.setPen(QPen(graticule, 0.5, Qt::DotLine));
    // Interior meridians every 2° from int(west); the labels, every 4° from the same start, land
    // on these lines.
    for (int lon = int(MapFrame::west) + graticuleStep; lon < MapFrame::east; lon += graticuleStep)
        painter.drawLine(frame.toPixel(lon, MapFrame::north), frame.toPixel(lon, MapFrame::south));
    for (int lat = int(MapFrame::north) - 1; lat > MapFrame::south; lat -= graticuleStep)
        painter.drawLine(frame.toPixel(MapFrame::west, lat), frame.toPixel(MapFrame::east, lat));
    painter.restore();

    if (states) drawAbbreviations(painter, frame, labelFont, area, *states);
    // The placeholder shows both when the outlines were not given and when the list is empty.
    if (!states || states->empty()) {
        painter.setPen(Qt::darkGray);
        painter.setFont(labelFont);
        painter.drawText(frame.rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Mapa indisponível"));
    }
    drawDegreeLabels(painter, frame, labelFont);
}
