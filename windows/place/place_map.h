// place_map.h: the place window's map of the Northeast: a click picks a place, a marker shows it,
// the arrow keys move it, and the stations the area's surfaces were fitted to are dots.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QFrame>

#include "engine/model/fit_quality.h"
#include "windows/common/map_drawing.h"
#include "windows/common/state_outlines.h"

class PlaceMap final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaceMap)

public:
    /// Degrees a press of an arrow key moves the marker; with Shift, a fifth of it.
    static constexpr double arrowStep = 0.05;

    PlaceMap(std::shared_ptr<const std::vector<StateOutline>> states, QWidget* parent = nullptr);

    /// Where the degree frame lies in the map now.
    MapFrame frame() const;

    /// The marker at a place (longitude x, latitude y), or none.
    void setMarker(std::optional<QPointF> place);
    std::optional<QPointF> marker() const { return m_marker; }

    /// The area whose states are shaded and whose fitting stations are dots (0: every area's
    /// stations, faint, and no shading).
    void setArea(int area, const std::vector<engine::fit_station>* stations);

    QSize sizeHint() const override { return {340, 420}; }
    QSize minimumSizeHint() const override { return {220, 270}; }

signals:
    /// The user picked a place by a click or moved the marker with the arrow keys.
    void placePicked(double lon, double lat);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void drawStations(QPainter& painter, const MapFrame& f) const;
    void drawMarker(QPainter& painter, const MapFrame& f) const;

    std::shared_ptr<const std::vector<StateOutline>> m_states;
    const std::vector<engine::fit_station>* m_stations = nullptr;
    int m_area = 0;
    std::optional<QPointF> m_marker;
};
