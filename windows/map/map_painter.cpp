// map_painter.cpp: the map window's map on any painter.
#include "windows/map/map_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

// The isoline and graticule colours carry alpha, so the shading shows through them.
const QColor sea(206, 226, 242);
const QColor land(238, 236, 228);
const QColor outline(35, 35, 35);
const QColor isoline(25, 25, 25, 190);
const QColor graticule(90, 110, 130, 120);

constexpr double labelSpacing = 320; // pixels along an isotherm between its labels
constexpr double shortestLabelled = 90; // pixels: shorter isotherms go without a label
constexpr int graticulePixels = 10; // the font of the graticule's degrees
constexpr double graticuleStrip = 14; // pixels along the bottom edge that hold the longitudes
constexpr double legendGap = 8; // pixels between the legend and the frame

QString degreesLabel(double level, double interval)
{
    // A label has no decimal only when both the interval and the level are whole. With an interval
    // of 2.5, even the level 20 reads "20,0°".
    const bool whole = std::abs(interval - std::round(interval)) < 1e-9 && std::abs(level - std::round(level)) < 1e-9;
    return mapLocale().toString(level, 'f', whole ? 0 : 1) + QChar(0x00B0);
}

QFont graticuleFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(graticulePixels);
    return font;
}

// A text with a white halo, centred at the origin of the painter.
void drawHaloText(QPainter& painter, const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    QPainterPath path;
    // The text is shifted left by half its advance and down by half of ascent minus descent, which
    // centres it on the painter's origin for the rotation applied by drawMap.
    path.addText(-metrics.horizontalAdvance(text) / 2, metrics.ascent() / 2 - metrics.descent() / 2, font, text);
    // The white stroke is drawn first and the dark fill over it, so the halo lies behind the
    // glyphs instead of thinning them.
    painter.setPen(QPen(QColor(255, 255, 255, 230), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.fillPath(path, QColor(20, 20, 20));
}

QPolygonF screenLine(const std::vector<engine::geo_point>& points, const QTransform& toPixels)
{
    QPolygonF line;
    line.reserve(qsizetype(points.size()));
    // Points keep their order; an empty list gives an empty polygon, which gets no label.
    for (const engine::geo_point& p : points) line << toPixels.map(QPointF(p.lon, p.lat));
    return line;
}

// Where the labels of an isotherm go: at its middle when short, every labelSpacing pixels when
// long, each turned along the line and kept upright; none closer than minimumLabelGap to a label
// already in placed (of this line or another), which it joins.
void placeIsolineLabels(const QPolygonF& line, const QString& text, const QRectF& viewport,
                        std::vector<IsolineLabel>& placed)
{
    double length = 0;
    // The line's length in pixels along all its segments.
    for (qsizetype i = 1; i < line.size(); ++i) length += QLineF(line[i - 1], line[i]).length();
    if (length < shortestLabelled) return;
    // For example, 1000 pixels gives 3 labels, 333.3 apart, at 166.7, 500 and 833.3. A line of 200
    // pixels gets one label, at 100, its middle.
    const int labels = std::max(1, int(length / labelSpacing));
    const double step = length / labels;
    double next = step / 2, walked = 0;
    for (qsizetype i = 1; i < line.size() && next < length; ++i) {
        const QLineF segment(line[i - 1], line[i]);
        const double size = segment.length();
        // A long segment may hold several positions, hence the inner loop. Zero-length segments
        // are skipped, which also avoids dividing by zero.
        while (size > 0 && walked + size >= next && next < length) {
            const QPointF at = segment.pointAt((next - walked) / size);
            // The next position is advanced before the checks, so a position dropped at the edge
            // or for crowding still keeps the spacing of the others.
            next += step;
            // Positions within 20 pixels of the left or right edge, or 10 pixels of the top or
            // bottom, get no label.
            if (!viewport.adjusted(20, 10, -20, -10).contains(at)) continue;
            // The test covers every label placed so far, of earlier lines too, so where lines
            // crowd the earlier isotherms keep their labels.
            const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const IsolineLabel& other) {
                return QLineF(other.at, at).length() < minimumLabelGap;
            });
            if (!crowded) placed.push_back({at, uprightAngle(segment), text});
        }
        walked += size;
    }
}

void drawGraticule(QPainter& painter, const MapView& view)
{
    const QPointF topLeft = view.toDegrees(view.viewport.topLeft());
    const QPointF bottomRight = view.toDegrees(view.viewport.bottomRight());
    const double span = bottomRight.x() - topLeft.x();
    // The step follows the width of the view in degrees: 15° gives 4°, 8° gives 2°, 3° gives 1°,
    // and 1.5° gives 0.5°.
    const double step = span > 12 ? 4 : span > 5 ? 2 : span > 2 ? 1 : 0.5;
    painter.setFont(graticuleFont(painter.font()));
    painter.setPen(QPen(graticule, 0.6, Qt::DotLine));
    const QLocale pt = mapLocale();
    // The degrees lie along the bottom and the left edge (graticuleLabels), where the legend and
    // the scale bar never go.
    for (double lon = std::ceil(topLeft.x() / step) * step; lon <= bottomRight.x(); lon += step) {
        const double x = view.toPixel(lon, 0).x();
        painter.drawLine(QPointF(x, view.viewport.top()), QPointF(x, view.viewport.bottom()));
        painter.drawText(QPointF(x + 2, view.viewport.bottom() - 3),
                         pt.toString(std::abs(lon), 'g', 4) + QChar(0x00B0) + QLatin1Char('W'));
    }
    // Parallels start at the first multiple of step at or north of the bottom edge, because
    // bottomRight holds the lowest latitude.
    for (double lat = std::ceil(bottomRight.y() / step) * step; lat <= topLeft.y(); lat += step) {
        const double y = view.toPixel(0, lat).y();
        painter.drawLine(QPointF(view.viewport.left(), y), QPointF(view.viewport.right(), y));
        // Negative latitudes are marked S; zero and above are marked N.
        const QString label = pt.toString(std::abs(lat), 'g', 4) + QChar(0x00B0) + (lat < 0 ? QLatin1Char('S') : QLatin1Char('N'));
        painter.drawText(QPointF(view.viewport.left() + 3, y - 2), label);
    }
}

// The rectangle the graticule's degrees may take: a strip along the bottom edge and one along the
// left edge, wide enough for "10,5°S" in their font.
QRectF bottomStrip(const QRectF& viewport)
{
    return {viewport.left(), viewport.bottom() - graticuleStrip, viewport.width(), graticuleStrip};
}

QRectF leftStrip(const QRectF& viewport, const QFont& font)
{
    // The sample label plus 6 pixels, measured in the graticule's 10-pixel font, whatever size the
    // given font has.
    const double width = QFontMetricsF(graticuleFont(font)).horizontalAdvance(QStringLiteral("10,5°S")) + 6;
    return {viewport.left(), viewport.top(), width, viewport.height()};
}

void drawStations(QPainter& painter, const MapView& view, const std::vector<engine::fit_station>& stations)
{
    // Each dot gets a white ring. Stations outside the viewport are skipped, and the stations
    // marked own are dark while the others are grey.
    painter.setPen(QPen(Qt::white, 1));
    for (const engine::fit_station& s : stations) {
        const QPointF at = view.toPixel(s.place.lon, s.place.lat);
        if (!view.viewport.contains(at)) continue;
        painter.setBrush(s.own ? QColor(20, 20, 20) : QColor(120, 120, 120));
        painter.drawEllipse(at, 2.6, 2.6);
    }
}

// A zoning condition in the legend, on two lines to keep it narrow: "T-Med, Ano (média)" and
// "entre 20 e 26 °C".
QStringList conditionLines(const engine::zoning_condition& condition)
{
    const QString text = conditionText(condition);
    // conditionText always contains " entre ", so the split is found. mid(split + 1) drops the
    // leading space, and the second line starts with "entre".
    const qsizetype split = text.indexOf(QStringLiteral(" entre "));
    return {text.left(split), text.mid(split + 1)};
}

double kmPerPixel(const MapView& view)
{
    const QPointF center = view.toDegrees(view.viewport.center());
    // One degree of longitude is 111.32 km times the cosine of the centre's latitude. At 9.5°S and
    // 40 pixels a degree this gives about 2.74 km per pixel.
    return 111.32 * std::cos(center.y() * std::numbers::pi / 180) / view.pixelsPerDegree;
}

// A round number of kilometres, about a fifth of the view wide.
double scaleBarKm(const MapView& view)
{
    // For example, a view 800 pixels wide at 2.74 km per pixel wants about 439 km. The magnitude
    // is then 100, 200 fits under 439 and 500 does not, so the bar shows 200 km.
    const double wanted = view.viewport.width() / 5 * kmPerPixel(view);
    const double magnitude = std::pow(10, std::floor(std::log10(wanted)));
    double km = magnitude;
    for (double f : {2.0, 5.0, 10.0})
        if (f * magnitude <= wanted) km = f * magnitude;
    return km;
}

// Whole degrees of a scale from low to high, no more than about seven of them.
double tickStep(double low, double high)
{
    // For example, 12 to 34 °C spans 22: steps of 1 and 2 give too many ticks, and 5 gives 4.4, so
    // 5 is chosen. Spans above 70 degrees fall through to 20.
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if ((high - low) / step <= 7) return step;
    return 20;
}

} // namespace

QPointF MapView::toPixel(double lon, double lat) const
{
    // Latitude grows upwards, so the screen's y is subtracted.
    return {viewport.center().x() + (lon - centerLon) * pixelsPerDegree,
            viewport.center().y() - (lat - centerLat) * pixelsPerDegree};
}

QPointF MapView::toDegrees(const QPointF& pixel) const
{
    return {centerLon + (pixel.x() - viewport.center().x()) / pixelsPerDegree,
            centerLat - (pixel.y() - viewport.center().y()) / pixelsPerDegree};
}

// The same mapping as toPixel, as a transform for whole paths and rectangles. The negative y scale
// turns north up.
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
    // A viewport narrower than twice the margin still gets one pixel to fit into.
    const double width = std::max(1.0, viewport.width() - 2 * margin);
    const double height = std::max(1.0, viewport.height() - 2 * margin);
    // The smaller ratio makes the box fit both ways. A viewport of 800 by 600 with margin 20 and a
    // box of 10° by 8° gives min(760/10, 560/8) = 70 pixels a degree. Zero-size boxes are guarded
    // by 1e-6, and the scale never goes below 0.5.
    view.pixelsPerDegree = std::max(0.5, std::min(width / std::max(box.width(), 1e-6), height / std::max(box.height(), 1e-6)));
    return view;
}

void drawMap(QPainter& painter, const MapView& view, const MapScene& scene, const MapOverlays& overlays)
{
    // Clip, hints, pen and brush are restored on return, so a caller such as picture() can go on
    // drawing the legend and scale bar outside the clip.
    painter.save();
    painter.setClipRect(view.viewport);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(view.viewport, sea);
    const QTransform toPixels = view.degreesToPixels();
    if (overlays.outlines) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(land);
        // Land is filled before the shading, so cells without estimates, which are transparent,
        // show land over the sea colour.
        for (const StateOutline& state : *overlays.outlines) painter.drawPath(toPixels.map(state.outline));
    }
    if (scene.hasGrid()) {
        // One pixel per cell, spread over the cells' place and smoothed between the cells' centres.
        const engine::grid_geometry& g = scene.cells().geometry;
        // The image spans the grid's outer edges rather than its cells' centres; mapRect takes
        // care of the flipped y axis.
        const QRectF cells = toPixels.mapRect(QRectF(QPointF(g.west_edge(), g.south_edge()),
                                                     QPointF(g.east_edge(), g.north_edge())));
        // Smooth scaling applies only to these images; with it off, later images would be drawn
        // with hard pixel edges.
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
        // The labels are drawn after every line, so no later isotherm crosses over a label.
        for (const IsolineLabel& label : isolineLabels(view, scene)) {
            painter.save();
            painter.translate(label.at);
            painter.rotate(label.angle);
            drawHaloText(painter, label.text, font);
            painter.restore();
        }
    }
    // The zone's edges are heavier than the isotherms and drawn after them, so they stay visible
    // where the two meet.
    if (!scene.zoneEdges().empty()) {
        painter.setPen(QPen(QColor(0, 0, 0), 1.8));
        for (const raster::isoline& line : scene.zoneEdges()) painter.drawPolyline(screenLine(line.points, toPixels));
    }
    if (overlays.outlines) {
        painter.setBrush(Qt::NoBrush);
        for (const StateOutline& state : *overlays.outlines) {
            // Outlines with a positive area are drawn darker and thicker than the others, and all
            // of them go over the shading.
            painter.setPen(QPen(state.area > 0 ? outline : QColor(120, 115, 105), state.area > 0 ? 1.0 : 0.7));
            painter.drawPath(toPixels.map(state.outline));
        }
    }
    if (overlays.stations) drawStations(painter, view, *overlays.stations);
    painter.restore();
}

QLocale mapLocale()
{
    QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    return pt;
}

double uprightAngle(const QLineF& segment)
{
    // QLineF counts degrees counter-clockwise with y up; the painter turns clockwise with y down.
    double angle = std::remainder(-segment.angle(), 360.0); // -180 .. 180
    if (angle > 90) angle -= 180;
    if (angle < -90) angle += 180;
    return angle;
}

std::vector<IsolineLabel> isolineLabels(const MapView& view, const MapScene& scene)
{
    std::vector<IsolineLabel> placed;
    const QTransform toPixels = view.degreesToPixels();
    // Lines are labelled in the scene's order, which decides which label is kept where labels
    // crowd.
    for (const raster::isoline& line : scene.isolines())
        placeIsolineLabels(screenLine(line.points, toPixels), degreesLabel(line.level, scene.isolineInterval()),
                           view.viewport, placed);
    return placed;
}

std::vector<QRectF> graticuleLabelStrips(const MapView& view, const QFont& font)
{
    return {bottomStrip(view.viewport), leftStrip(view.viewport, font)};
}

QString conditionText(const engine::zoning_condition& condition)
{
    const QLocale pt = mapLocale();
    return layerTitle({condition.kind, condition.period}) + QStringLiteral(" entre ") + pt.toString(condition.low, 'g', 4) +
           QStringLiteral(" e ") + pt.toString(condition.high, 'g', 4) + QStringLiteral(" °C");
}

QRectF legendPlace(const MapView& view, const std::vector<StateOutline>* outlines, const QSizeF& size,
                   const QFont& font)
{
    // Inside the frame, clear of the graticule's degrees; the Atlantic lies east of the
    // Northeast, so the right-hand corners come first.
    const QRectF room = view.viewport.adjusted(leftStrip(view.viewport, font).width() + 4, legendGap, -legendGap,
                                               -graticuleStrip - 4);
    const std::array<QRectF, 4> corners{
        QRectF(QPointF(room.right() - size.width(), room.bottom() - size.height()), size),
        QRectF(QPointF(room.right() - size.width(), room.top()), size),
        QRectF(QPointF(room.left(), room.bottom() - size.height()), size),
        QRectF(room.topLeft(), size)};
    // Without outlines, the legend goes to the top right corner.
    if (!outlines || outlines->empty()) return corners[1];
    // The corner over the least land, counted at points 6 pixels apart.
    const QTransform toDegrees = view.degreesToPixels().inverted();
    const QRectF box = toDegrees.mapRect(view.viewport);
    std::vector<const StateOutline*> near;
    for (const StateOutline& state : *outlines)
        if (state.outline.boundingRect().intersects(box)) near.push_back(&state);
    QRectF best = corners[0];
    int leastLand = std::numeric_limits<int>::max();
    for (const QRectF& corner : corners) {
        int land = 0;
        // Points start 3 pixels inside the corner and come every 6 pixels, in pixels mapped back
        // to degrees.
        for (double y = corner.top() + 3; y < corner.bottom(); y += 6)
            for (double x = corner.left() + 3; x < corner.right(); x += 6) {
                const QPointF at = toDegrees.map(QPointF(x, y));
                for (const StateOutline* state : near)
                    if (state->outline.boundingRect().contains(at) && state->outline.contains(at)) {
                        ++land;
                        break;
                    }
            }
        // The strict comparison keeps the earlier corner on a tie, and the first corner with no
        // land ends the search.
        if (land < leastLand) {
            leastLand = land;
            best = corner;
        }
        if (land == 0) break;
    }
    return best;
}

QSizeF legendSize(const QFontMetricsF& metrics, const MapScene& scene)
{
    double width = metrics.horizontalAdvance(legendTitle(scene));
    // One and a half lines for the title, and 180 pixels for the 170-pixel colour bar and the gaps
    // around it.
    double height = metrics.height() * 1.5 + 180;
    for (const auto& condition : scene.zoningConditions())
        for (const QString& line : conditionLines(condition)) {
            width = std::max(width, metrics.horizontalAdvance(line));
            height += metrics.height();
        }
    // The extra line and a half is the "não atende" row with its swatch.
    if (!scene.zoningConditions().empty()) height += metrics.height() * 1.5;
    // At least 90 pixels of text, plus 8 pixels of padding at each side.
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
        // Entry 0 goes to the bottom row, so the highest entries lie at the top of the bar.
        for (int i = 0; i < ColourScale::size; ++i) column.setPixel(0, ColourScale::size - 1 - i, scale->entry(i));
        // With smooth scaling off, the entries keep hard edges; the bar shows exactly the table's
        // colours.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(bar, column);
    }
    painter.setPen(QPen(Qt::black, 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar);
    const double low = scene.low(), high = scene.high(), step = tickStep(low, high);
    // Ticks start at the first multiple of step at or above low, and 1e-9 keeps high itself when
    // it is a multiple. high - low is never zero here, because MapScene keeps high at least one
    // degree above low.
    for (double t = std::ceil(low / step) * step; t <= high + 1e-9; t += step) {
        const double ty = bar.bottom() - bar.height() * (t - low) / (high - low);
        painter.drawLine(QPointF(bar.right(), ty), QPointF(bar.right() + 4, ty));
        painter.drawText(QPointF(bar.right() + 7, ty + metrics.ascent() / 2 - 1), QString::number(t, 'f', 0));
    }
    y = bar.bottom() + 4;
    if (!scene.zoningConditions().empty()) {
        y += metrics.height();
        // The swatch uses the same grey as the zoning veil over the cells that fail the query.
        painter.fillRect(QRectF(left, y - metrics.ascent() + 1, 14, metrics.ascent() - 1), QColor(170, 170, 170));
        painter.drawText(QPointF(left + 20, y), QStringLiteral("não atende:"));
        for (const auto& condition : scene.zoningConditions())
            for (const QString& line : conditionLines(condition)) {
                y += metrics.height();
                painter.drawText(QPointF(left, y), line);
            }
    }
    painter.restore();
}

QRectF scaleBarBox(const MapView& view, const QFont& font)
{
    const QFontMetricsF metrics(font);
    // The bar's length in pixels, for example 200 km at 2.74 km per pixel is about 73 pixels.
    const double pixels = scaleBarKm(view) / kmPerPixel(view);
    // Clear of the graticule's degrees along the bottom and the left edge.
    const QPointF bottomLeft(view.viewport.left() + leftStrip(view.viewport, font).width() + 4,
                             view.viewport.bottom() - graticuleStrip - 4);
    // The box holds the bar with 8 pixels at each side, and its height is 14 pixels plus one line
    // for the label above the bar.
    return {bottomLeft.x(), bottomLeft.y() - 14 - metrics.height(), pixels + 16, 14 + metrics.height()};
}

void drawScaleBar(QPainter& painter, const MapView& view)
{
    const double km = scaleBarKm(view), pixels = km / kmPerPixel(view);
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const QRectF box = scaleBarBox(view, painter.font());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 210));
    painter.drawRect(box);
    const double x = box.left() + 8, y = box.bottom() - 6;
    // The left half of the bar is filled and the whole bar outlined, so it reads as two halves.
    painter.fillRect(QRectF(x, y - 4, pixels / 2, 4), Qt::black);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(x, y - 4, pixels, 4));
    const QString text = mapLocale().toString(km, 'g', 4) + QStringLiteral(" km");
    // The label is centred over the bar's middle, 7 pixels above its baseline.
    painter.drawText(QPointF(x + pixels / 2 - metrics.horizontalAdvance(text) / 2, y - 7), text);
    painter.restore();
}
