// map_picture.cpp: the map of one area in a longitude/latitude frame.
#include "windows/main/map_picture.h"

#include <QMouseEvent>
#include <QPainter>

#include "windows/main/prerendered.h"

namespace {

// The same label size is used for the frame and for drawing, so click positions match what is
// drawn.
constexpr int labelPixels = 8;

} // namespace

MapPicture::MapPicture(int area, std::shared_ptr<SharedOutlines> states, QWidget* parent)
    : PictureFrame(parent), m_area(area), m_states(std::move(states))
{
    setCursor(Qt::CrossCursor);
    setToolTip(QStringLiteral("Clique num local para ver a sua estimativa"));
}

// This is recomputed on every call from the current contents rectangle, so clicks map correctly
// after any resize.
MapFrame MapPicture::frame() const
{
    return MapFrame(contentsRect(), mapLabelFont(font(), labelPixels));
}

void MapPicture::paintEvent(QPaintEvent* event)
{
    // A prerendered image, looked up by area, is used when one exists. Otherwise the map is drawn
    // live.
    const QImage drawn = prerenderedPicture(QStringLiteral("map_%1").arg(m_area), size(), devicePixelRatioF());
    if (!drawn.isNull()) {
        QPainter(this).drawImage(0, 0, drawn);
        return;
    }
    QFrame::paintEvent(event);
    QPainter painter(this);
    // A null outline pointer is passed when no shared outlines were given.
    drawNortheastMap(painter, frame(), mapLabelFont(font(), labelPixels), m_area,
                     m_states ? &m_states->outlines() : nullptr);
}

void MapPicture::mouseReleaseEvent(QMouseEvent* event)
{
    const MapFrame f = frame();
    // Only a left-button release inside the frame emits a place. The base class gets the event
    // either way.
    if (event->button() == Qt::LeftButton && f.contains(event->position())) {
        const QPointF degrees = f.toDegrees(event->position());
        emit placeClicked(degrees.x(), degrees.y());
    }
    PictureFrame::mouseReleaseEvent(event);
}
