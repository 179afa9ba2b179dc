// map_canvas.h: the map window's map on the screen: dragged to pan, the wheel or + and − to zoom,
// the arrow keys to pan; the place under the pointer is told as it moves, and a click (or Enter,
// at the cross in the middle) picks a place.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "windows/map/map_painter.h"

class MapCanvas final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MapCanvas)

public:
    /// Zoom factor of a wheel notch or a key press.
    static constexpr double zoomStep = 1.25;

    MapCanvas(const MapScene& scene, std::shared_ptr<const std::vector<StateOutline>> outlines,
              const std::vector<engine::fit_station>* stations, QWidget* parent = nullptr);

    const MapView& view() const { return m_view; }
    /// Shows the whole map (also after the window is resized, until the user pans or zooms).
    void showWholeMap();
    /// Zooms by factor, keeping the place under pixel where it is.
    void zoomBy(double factor, const QPointF& pixel);
    void panBy(const QPointF& pixels);
    void setStationsShown(bool shown);
    bool stationsShown() const { return m_stationsShown; }

    QSize sizeHint() const override { return {640, 700}; }
    QSize minimumSizeHint() const override { return {260, 280}; }

signals:
    /// The place under the pointer (or at the centre, moved with the keys); nullopt when it left.
    void pointerMoved(std::optional<QPointF> place);
    /// The user clicked a place (or pressed Enter with the cross on it): longitude x, latitude y.
    void placePicked(double lon, double lat);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF wholeMap() const;
    void viewChanged();

    const MapScene& m_scene;
    std::shared_ptr<const std::vector<StateOutline>> m_outlines;
    const std::vector<engine::fit_station>* m_stations;
    bool m_stationsShown = true;
    MapView m_view;
    bool m_whole = true; ///< the view follows the window's size
    std::optional<QPointF> m_pressedAt;
    QPointF m_lastDrag;
    bool m_dragging = false;
};
