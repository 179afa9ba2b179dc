// place_map.cpp: the place window's map of the Northeast.
#include "windows/place/place_map.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The pixel size that both map drawing calls pass to mapLabelFont, so the map and the state labels
// use the same font.
constexpr int labelPixels = 10;

} // namespace

PlaceMap::PlaceMap(std::shared_ptr<const std::vector<StateOutline>> states, QWidget* parent)
    : QFrame(parent), m_states(std::move(states))
{
    // Strong focus lets the map take the arrow keys, both by tab and by click.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setAccessibleName(QStringLiteral("Mapa do Nordeste"));
    setAccessibleDescription(
        QStringLiteral("Clique para escolher o local; as setas movem o marcador (com Shift, passos menores)."));
}

// Rebuilt from the current contents rectangle on every call. Painting and mouse picks therefore
// follow the widget's present size.
MapFrame PlaceMap::frame() const
{
    return MapFrame(contentsRect(), mapLabelFont(font(), labelPixels));
}

void PlaceMap::setMarker(std::optional<QPointF> place)
{
    m_marker = place;
    update();
}

void PlaceMap::setArea(int area, const std::vector<engine::fit_station>* stations)
{
    m_area = area;
    m_stations = stations;
    update();
}

void PlaceMap::paintEvent(QPaintEvent* event)
{
    // Drawing order: the base map first, then stations, marker and state labels clipped to the
    // frame. The labels come last so they stay on top. When the map has focus, a ring is drawn 2
    // px outside the frame with clipping turned off.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const MapFrame f = frame();
    drawNortheastMap(painter, f, mapLabelFont(font(), labelPixels), m_area, m_states.get());
    painter.setClipRect(f.rect());
    drawStations(painter, f);
    drawMarker(painter, f);
    drawStateLabels(painter, f, mapLabelFont(font(), labelPixels), m_area, m_states.get());
    if (hasFocus()) {
        painter.setClipping(false);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(f.rect().adjusted(-2, -2, 2, 2));
    }
}

void PlaceMap::drawStations(QPainter& painter, const MapFrame& f) const
{
    // With area 0, every station is drawn as a faint dot. Otherwise only the area's stations are
    // drawn: its own as dark dots, and neighbours that joined the fit as white dots with a dark
    // rim.
    if (!m_stations) return;
    for (const engine::fit_station& s : *m_stations) {
        if (m_area > 0 && s.area != m_area) continue;
        const QPointF at = f.toPixel(s.place.lon, s.place.lat);
        if (m_area == 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(60, 60, 60, 110));
        } else if (s.own) {
            painter.setPen(QPen(Qt::white, 1));
            painter.setBrush(QColor(20, 20, 20));
        } else { // a neighbour that joined the fit
            painter.setPen(QPen(QColor(20, 20, 20), 1.2));
            painter.setBrush(Qt::white);
        }
        painter.drawEllipse(at, 3, 3);
    }
}

// The ring is drawn twice, first white and wide, then red and narrow, so it shows against any
// fill. The four crosshair arms run from 3 to 11 px around the centre and leave the point itself
// clear.
void PlaceMap::drawMarker(QPainter& painter, const MapFrame& f) const
{
    if (!m_marker) return;
    const QPointF at = f.toPixel(m_marker->x(), m_marker->y());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 4));
    painter.drawEllipse(at, 7, 7);
    painter.setPen(QPen(QColor(210, 0, 0), 2));
    painter.drawEllipse(at, 7, 7);
    painter.drawLine(at - QPointF(11, 0), at - QPointF(3, 0));
    painter.drawLine(at + QPointF(3, 0), at + QPointF(11, 0));
    painter.drawLine(at - QPointF(0, 11), at - QPointF(0, 3));
    painter.drawLine(at + QPointF(0, 3), at + QPointF(0, 11));
}

void PlaceMap::mouseReleaseEvent(QMouseEvent* event)
{
    const MapFrame f = frame();
    // Only a left-button release inside the degree frame picks a place. Any other release goes to
    // QFrame.
    if (event->button() == Qt::LeftButton && f.contains(event->position())) {
        setFocus(Qt::MouseFocusReason);
        const QPointF degrees = f.toDegrees(event->position());
        // The map does not move its own marker. The owner answers the signal and calls setMarker.
        emit placePicked(degrees.x(), degrees.y());
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void PlaceMap::keyPressEvent(QKeyEvent* event)
{
    // The step is 0.05° per key, or 0.01° with Shift. Up adds latitude and down subtracts it.
    const double step = event->modifiers() & Qt::ShiftModifier ? arrowStep / 5 : arrowStep;
    double dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = step;
        break;
    case Qt::Key_Down:
        dy = -step;
        break;
    default:
        QFrame::keyPressEvent(event);
        return;
    }
    // With no marker yet, the keys start from the middle of the map.
    const QPointF from =
        m_marker.value_or(QPointF((MapFrame::west + MapFrame::east) / 2, (MapFrame::north + MapFrame::south) / 2));
    // Clamps the new point to the frame's bounds, so held keys stop at the map's edge.
    const double lon = std::clamp(from.x() + dx, MapFrame::west, MapFrame::east);
    const double lat = std::clamp(from.y() + dy, MapFrame::south, MapFrame::north);
    emit placePicked(lon, lat);
}
