// map_painter.cpp: the map window's map on any painter.
#include "windows/map/map_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor sea(206, 226, 242);
const QColor land(238, 236, 228);
const QColor outline(35, 35, 35);
const QColor isoline(25, 25, 25, 190);
const QColor graticule(90, 110, 130, 120);

constexpr double labelSpacing = 320; // pixels along an isotherm between its labels
constexpr double shortestLabelled = 90; // pixels: shorter isotherms go without a label

QString degreesLabel(double level, double interval)
{
    const bool whole = std::abs(interval - std::round(interval)) < 1e-9 && std::abs(level - std::round(level)) < 1e-9;
    return QString::number(level, 'f', whole ? 0 : 1) + QChar(0x00B0);
}

// A text with a white halo, centred at the origin of the painter.
void drawHaloText(QPainter& painter, const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    QPainterPath path;
    path.addText(-metrics.horizontalAdvance(text) / 2, metrics.ascent() / 2 - metrics.descent() / 2, font, text);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.fillPath(path, QColor(20, 20, 20));
}

QPolygonF screenLine(const std::vector<engine::geo_point>& points, const QTransform& toPixels)
{
    QPolygonF line;
    line.reserve(qsizetype(points.size()));
    for (const engine::geo_point& p : points) line << toPixels.map(QPointF(p.lon, p.lat));
    return line;
}

// Labels along an isotherm: at its middle when short, every labelSpacing pixels when long, each
// turned along the line and kept upright.
void labelIsoline(QPainter& painter, const QPolygonF& line, const QString& text, const QFont& font,
                  const QRectF& viewport)
{
    double length = 0;
    for (qsizetype i = 1; i < line.size(); ++i) length += QLineF(line[i - 1], line[i]).length();
    if (length < shortestLabelled) return;
    const int labels = std::max(1, int(length / labelSpacing));
    const double step = length / labels;
    double next = step / 2, walked = 0;
    for (qsizetype i = 1; i < line.size() && next < length; ++i) {
        const QLineF segment(line[i - 1], line[i]);
        const double size = segment.length();
        while (size > 0 && walked + size >= next && next < length) {
            const QPointF at = segment.pointAt((next - walked) / size);
            next += step;
            if (!viewport.adjusted(20, 10, -20, -10).contains(at)) continue;
            double angle = -segment.angle();
            if (angle < -90) angle += 180;
            if (angle > 90) angle -= 180;
            painter.save();
            painter.translate(at);
            painter.rotate(angle);
            drawHaloText(painter, text, font);
            painter.restore();
        }
        walked += size;
    }
}

void drawGraticule(QPainter& painter, const MapView& view)
{
    const QPointF topLeft = view.toDegrees(view.viewport.topLeft());
    const QPointF bottomRight = view.toDegrees(view.viewport.bottomRight());
    const double span = bottomRight.x() - topLeft.x();
    const double step = span > 12 ? 4 : span > 5 ? 2 : span > 2 ? 1 : 0.5;
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    painter.setPen(QPen(graticule, 0.6, Qt::DotLine));
    for (double lon = std::ceil(topLeft.x() / step) * step; lon <= bottomRight.x(); lon += step) {
        const double x = view.toPixel(lon, 0).x();
        painter.drawLine(QPointF(x, view.viewport.top()), QPointF(x, view.viewport.bottom()));
        painter.drawText(QPointF(x + 2, view.viewport.bottom() - 3),
                         QString::number(std::abs(lon), 'g', 4) + QChar(0x00B0) + QLatin1Char('W'));
    }
    for (double lat = std::ceil(bottomRight.y() / step) * step; lat <= topLeft.y(); lat += step) {
        const double y = view.toPixel(0, lat).y();
        painter.drawLine(QPointF(view.viewport.left(), y), QPointF(view.viewport.right(), y));
        const QString label = QString::number(std::abs(lat), 'g', 4) + QChar(0x00B0) + (lat < 0 ? QLatin1Char('S') : QLatin1Char('N'));
        painter.drawText(QPointF(view.viewport.left() + 3, y - 2), label);
    }
}

void drawStations(QPainter& painter, const MapView& view, const std::vector<engine::fit_station>& stations)
{
    painter.setPen(QPen(Qt::white, 1));
    for (const engine::fit_station& s : stations) {
        const QPointF at = view.toPixel(s.place.lon, s.place.lat);
        if (!view.viewport.contains(at)) continue;
        painter.setBrush(s.own ? QColor(20, 20, 20) : QColor(120, 120, 120));
        painter.drawEllipse(at, 2.6, 2.6);
    }
}

// Whole degrees of a scale from low to high, no more than about seven of them.
double tickStep(double low, double high)
{
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if ((high - low) / step <= 7) return step;
    return 20;
}

} // namespace

QPointF MapView::toPixel(double lon, double lat) const
{
    return {viewport.center().x() + (lon - centerLon) * pixelsPerDegree,
            viewport.center().y() - (lat - centerLat) * pixelsPerDegree};
}

QPointF MapView::toDegrees(const QPointF& pixel) const
{
    return {centerLon + (pixel.x() - viewport.center().x()) / pixelsPerDegree,
            centerLat - (pixel.y() - viewport.center().y()) / pixelsPerDegree};
}

QTransform MapView::degreesToPixels() const
{
    QTransform transform;
    transform.translate(viewport.center().x() - centerLon * pixelsPerDegree,
                        viewport.center().y() + centerLat * pixelsPerDegree);
    transform.scale(pixelsPerDegree, -pixelsPerDegree);
    return transform;
}

MapView MapView::fitting(const QRectF& viewport, const QRectF& box, double margin)
{
    MapView view;
    view.viewport = viewport;
    view.centerLon = box.center().x();
    view.centerLat = box.center().y();
    const double width = std::max(1.0, viewport.width() - 2 * margin);
    const double height = std::max(1.0, viewport.height() - 2 * margin);
    view.pixelsPerDegree = std::max(0.5, std::min(width / std::max(box.width(), 1e-6), height / std::max(box.height(), 1e-6)));
    return view;
}

void drawMap(QPainter& painter, const MapView& view, const MapScene& scene, const MapOverlays& overlays)
{
    painter.save();
    painter.setClipRect(view.viewport);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(view.viewport, sea);
    const QTransform toPixels = view.degreesToPixels();
    if (overlays.outlines) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(land);
        for (const StateOutline& state : *overlays.outlines) painter.drawPath(toPixels.map(state.outline));
    }
    if (scene.hasGrid()) {
        // One pixel per cell, spread over the cells' place and smoothed between the cells' centres.
        const engine::grid_geometry& g = scene.cells().geometry;
        const QRectF cells = toPixels.mapRect(QRectF(QPointF(g.west_edge(), g.south_edge()),
                                                     QPointF(g.east_edge(), g.north_edge())));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(cells, scene.shading());
        if (!scene.zoningVeil().isNull()) painter.drawImage(cells, scene.zoningVeil());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    drawGraticule(painter, view);
    if (!scene.isolines().empty()) {
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setPen(QPen(isoline, 0.8));
        painter.setBrush(Qt::NoBrush);
        std::vector<QPolygonF> lines;
        lines.reserve(scene.isolines().size());
        for (const raster::isoline& line : scene.isolines()) {
            lines.push_back(screenLine(line.points, toPixels));
            painter.drawPolyline(lines.back());
        }
        for (std::size_t i = 0; i < lines.size(); ++i)
            labelIsoline(painter, lines[i], degreesLabel(scene.isolines()[i].level, scene.isolineInterval()), font,
                         view.viewport);
    }
    if (!scene.zoneEdges().empty()) {
        painter.setPen(QPen(QColor(0, 0, 0), 1.8));
        for (const raster::isoline& line : scene.zoneEdges()) painter.drawPolyline(screenLine(line.points, toPixels));
    }
    if (overlays.outlines) {
        painter.setBrush(Qt::NoBrush);
        for (const StateOutline& state : *overlays.outlines) {
            painter.setPen(QPen(state.area > 0 ? outline : QColor(120, 115, 105), state.area > 0 ? 1.0 : 0.7));
            painter.drawPath(toPixels.map(state.outline));
        }
    }
    if (overlays.stations) drawStations(painter, view, *overlays.stations);
    painter.restore();
}

QString conditionText(const engine::zoning_condition& condition)
{
    return layerTitle({condition.kind, condition.period}) + QStringLiteral(" entre ") +
           QString::number(condition.low, 'g', 4) + QStringLiteral(" e ") + QString::number(condition.high, 'g', 4) +
           QStringLiteral(" °C");
}

QSizeF legendSize(const QFontMetricsF& metrics, const MapScene& scene)
{
    double width = metrics.horizontalAdvance(legendTitle(scene));
    double height = metrics.height() * 1.5 + 180;
    for (const auto& condition : scene.zoningConditions()) {
        width = std::max(width, metrics.horizontalAdvance(conditionText(condition)));
        height += metrics.height();
    }
    if (!scene.zoningConditions().empty()) height += metrics.height() * 1.5;
    return {std::max(width, 90.0) + 16, height + 12};
}

void drawLegend(QPainter& painter, const QRectF& area, const MapScene& scene)
{
    painter.save();
    const QFontMetricsF metrics(painter.font());
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRect(area);
    painter.setPen(Qt::black);
    const double left = area.left() + 8;
    double y = area.top() + 6 + metrics.ascent();
    painter.drawText(QPointF(left, y), legendTitle(scene));

    // The colour bar, warm at the top, with the scale's whole degrees beside it.
    const QRectF bar(left, y + metrics.descent() + 8, 18, 170);
    if (const ColourScale* scale = scene.scale()) {
        // A column of the table's colours, stretched without blending them.
        QImage column(1, ColourScale::size, QImage::Format_RGB32);
        for (int i = 0; i < ColourScale::size; ++i) column.setPixel(0, ColourScale::size - 1 - i, scale->entry(i));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(bar, column);
    }
    painter.setPen(QPen(Qt::black, 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar);
    const double low = scene.low(), high = scene.high(), step = tickStep(low, high);
    for (double t = std::ceil(low / step) * step; t <= high + 1e-9; t += step) {
        const double ty = bar.bottom() - bar.height() * (t - low) / (high - low);
        painter.drawLine(QPointF(bar.right(), ty), QPointF(bar.right() + 4, ty));
        painter.drawText(QPointF(bar.right() + 7, ty + metrics.ascent() / 2 - 1), QString::number(t, 'f', 0));
    }
    y = bar.bottom() + 4;
    if (!scene.zoningConditions().empty()) {
        y += metrics.height();
        painter.fillRect(QRectF(left, y - metrics.ascent() + 1, 14, metrics.ascent() - 1), QColor(170, 170, 170));
        painter.drawText(QPointF(left + 20, y), QStringLiteral("não atende:"));
        for (const auto& condition : scene.zoningConditions()) {
            y += metrics.height();
            painter.drawText(QPointF(left, y), conditionText(condition));
        }
    }
    painter.restore();
}

void drawScaleBar(QPainter& painter, const MapView& view, const QPointF& bottomLeft)
{
    const QPointF center = view.toDegrees(view.viewport.center());
    const double kmPerPixel = 111.32 * std::cos(center.y() * std::numbers::pi / 180) / view.pixelsPerDegree;
    const double wanted = view.viewport.width() / 5 * kmPerPixel;
    const double magnitude = std::pow(10, std::floor(std::log10(wanted)));
    double km = magnitude;
    for (double f : {2.0, 5.0, 10.0})
        if (f * magnitude <= wanted) km = f * magnitude;
    const double pixels = km / kmPerPixel;
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const QRectF box(bottomLeft.x(), bottomLeft.y() - 14 - metrics.height(), pixels + 16, 14 + metrics.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 210));
    painter.drawRect(box);
    const double x = box.left() + 8, y = box.bottom() - 6;
    painter.fillRect(QRectF(x, y - 4, pixels / 2, 4), Qt::black);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(x, y - 4, pixels, 4));
    const QString text = QString::number(km, 'g', 4) + QStringLiteral(" km");
    painter.drawText(QPointF(x + pixels / 2 - metrics.horizontalAdvance(text) / 2, y - 7), text);
    painter.restore();
}
