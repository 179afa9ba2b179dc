// map_canvas.cpp: the map window's map on the screen.
#include "windows/map/map_canvas.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr double dragThreshold = 4; // pixels a press may move and still be a click
constexpr double margin = 12;       // pixels around the whole map

} // namespace

MapCanvas::MapCanvas(const MapScene& scene, std::shared_ptr<const std::vector<StateOutline>> outlines,
                     const std::vector<engine::fit_station>* stations, QWidget* parent)
    : QWidget(parent), m_scene(scene), m_outlines(std::move(outlines)), m_stations(stations)
{
    // Strong focus lets the arrow, zoom and Enter keys reach keyPressEvent, and mouse tracking
    // makes pointerMoved fire even when no button is down.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // Qt does not erase the widget before paintEvent, so every pixel shown comes from drawMap.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Mapa de temperatura"));
    setAccessibleDescription(QStringLiteral(
        "Arraste ou use as setas para mover o mapa, a roda do mouse ou + e - para ampliar e reduzir, Home para o "
        "mapa inteiro; clique num local, ou Enter no centro, para abrir a estimativa desse local."));
    // A first viewport; while m_whole is true, each resize refits the whole map to the real size.
    m_view.viewport = rect();
}

QRectF MapCanvas::wholeMap() const
{
    if (m_scene.hasGrid()) {
        const engine::grid_geometry& g = m_scene.cells().geometry;
        return QRectF(QPointF(g.west_edge(), g.south_edge()), QPointF(g.east_edge(), g.north_edge()));
    }
    // Without a grid, a fixed box in degrees is used: longitude −48.8 to −34.8, latitude −18.4 to
    // −1.0.
    return QRectF(QPointF(-48.8, -18.4), QPointF(-34.8, -1.0));
}

void MapCanvas::showWholeMap()
{
    // Fits with a 12-pixel margin; m_whole makes later resizes refit it.
    m_view = MapView::fitting(rect(), wholeMap(), margin);
    m_whole = true;
    viewChanged();
}

void MapCanvas::zoomBy(double factor, const QPointF& pixel)
{
    const QPointF place = m_view.toDegrees(pixel);
    // The scale is kept within 2 to 20000 pixels per degree, so zooming stops at either end.
    m_view.pixelsPerDegree = std::clamp(m_view.pixelsPerDegree * factor, 2.0, 20000.0);
    // The place under pixel stays under it.
    const QPointF moved = m_view.toPixel(place.x(), place.y());
    // After the scale changes, the place projects to moved; shifting the centre by that pixel
    // difference, in degrees, brings it back under pixel. Latitude uses −= because pixel y grows
    // downward while latitude grows northward.
    m_view.centerLon += (moved.x() - pixel.x()) / m_view.pixelsPerDegree;
    m_view.centerLat -= (moved.y() - pixel.y()) / m_view.pixelsPerDegree;
    m_whole = false;
    viewChanged();
}

void MapCanvas::panBy(const QPointF& pixels)
{
    // The content follows the pointer: a drag to the right moves the centre west, and a drag
    // downward moves it north.
    m_view.centerLon -= pixels.x() / m_view.pixelsPerDegree;
    m_view.centerLat += pixels.y() / m_view.pixelsPerDegree;
    m_whole = false;
    viewChanged();
}

void MapCanvas::setStationsShown(bool shown)
{
    m_stationsShown = shown;
    update();
}

void MapCanvas::viewChanged()
{
    update();
}

void MapCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Stations are passed only while shown; nullptr tells drawMap to leave them out.
    drawMap(painter, m_view, m_scene, {m_outlines.get(), m_stationsShown ? m_stations : nullptr});
    // The legend and scale bar are drawn only when there is a grid of estimates.
    if (m_scene.hasGrid()) {
        const QSizeF legend = legendSize(QFontMetricsF(painter.font()), m_scene);
        drawLegend(painter, legendPlace(m_view, m_outlines.get(), legend, painter.font()), m_scene);
        drawScaleBar(painter, m_view);
    }
    if (hasFocus()) {
        // The cross Enter picks, and the frame that says the map has the keys.
        const QPointF c = rect().center();
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawLine(c - QPointF(8, 0), c + QPointF(8, 0));
        painter.drawLine(c - QPointF(0, 8), c + QPointF(0, 8));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void MapCanvas::resizeEvent(QResizeEvent*)
{
    if (m_whole)
        showWholeMap();
    else
        m_view.viewport = rect(); // the same place stays in the middle
}

void MapCanvas::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a click or a drag.
    if (event->button() != Qt::LeftButton) return;
    m_pressedAt = event->position();
    m_lastDrag = event->position();
    m_dragging = false;
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedAt && (event->buttons() & Qt::LeftButton)) {
        // Until the pointer is more than 4 pixels from the press, the gesture is still a click.
        // m_lastDrag is still the press point, so the first pan step includes the distance already
        // moved.
        if (!m_dragging && QLineF(*m_pressedAt, event->position()).length() > dragThreshold) {
            m_dragging = true;
            setCursor(Qt::ClosedHandCursor);
        }
        if (m_dragging) {
            panBy(event->position() - m_lastDrag);
            m_lastDrag = event->position();
        }
    }
    // The place is told on every move, whether or not a drag is under way.
    emit pointerMoved(m_view.toDegrees(event->position()));
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // A release without a press seen here, for example one that began outside the widget, is
    // ignored.
    if (event->button() != Qt::LeftButton || !m_pressedAt) return;
    const bool click = !m_dragging;
    m_pressedAt.reset();
    m_dragging = false;
    setCursor(Qt::CrossCursor);
    if (click) {
        const QPointF place = m_view.toDegrees(event->position());
        emit placePicked(place.x(), place.y());
    }
}

void MapCanvas::wheelEvent(QWheelEvent* event)
{
    // A wheel notch is 120 units, so 240 gives 1.25² = 1.5625 and a negative delta zooms out. A
    // purely horizontal turn gives 0 and does not zoom, but the event is still accepted.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0) zoomBy(std::pow(zoomStep, notches), event->position());
    event->accept();
}

void MapCanvas::keyPressEvent(QKeyEvent* event)
{
    const QPointF center = QRectF(rect()).center();
    // One eighth of the shorter side: 80 pixels at 640 × 700. Left pans by +step, so the view
    // shows more of the west.
    const double step = std::min(width(), height()) / 8.0;
    switch (event->key()) {
    case Qt::Key_Left:
        panBy({step, 0});
        break;
    case Qt::Key_Right:
        panBy({-step, 0});
        break;
    case Qt::Key_Up:
        panBy({0, step});
        break;
    case Qt::Key_Down:
        panBy({0, -step});
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(zoomStep, center);
        break;
    case Qt::Key_Minus:
        zoomBy(1 / zoomStep, center);
        break;
    case Qt::Key_Home:
    case Qt::Key_0:
        showWholeMap();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Picks the place under the cross and returns without pointerMoved, since the view did not
    // move.
    case Qt::Key_Space: {
        const QPointF place = m_view.toDegrees(center);
        emit placePicked(place.x(), place.y());
        return;
    }
    default:
        // Any other key goes to QWidget, which ignores it so that it can propagate.
        QWidget::keyPressEvent(event);
        return;
    }
    // After a key pan or zoom the pointer has not moved, so the place at the centre is told
    // instead.
    emit pointerMoved(m_view.toDegrees(center));
}

void MapCanvas::leaveEvent(QEvent*)
{
    emit pointerMoved(std::nullopt);
}
