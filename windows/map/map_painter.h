// map_painter.h: the map window's map drawn on any painter: on the screen by the canvas and into a
// picture by "Salvar imagem...". A view maps degrees to pixels at one scale for longitude and
// latitude, as the program's other maps do.
#pragma once

#include <vector>

#include <QPointF>
#include <QFontMetricsF>
#include <QRectF>
#include <QTransform>

#include "engine/model/fit_quality.h"
#include "windows/common/state_outlines.h"
#include "windows/map/map_scene.h"

class QPainter;

/// Where the map lies in a rectangle of pixels: the place at its centre and the pixels a degree.
struct MapView
{
    QRectF viewport;
    double centerLon = -41.5;
    double centerLat = -9.5;
    double pixelsPerDegree = 40;

    QPointF toPixel(double lon, double lat) const;
    /// The longitude (x) and latitude (y) of a pixel position.
    QPointF toDegrees(const QPointF& pixel) const;
    QTransform degreesToPixels() const;

    /// The view of viewport that shows the whole of box (degrees) with a margin of margin pixels.
    static MapView fitting(const QRectF& viewport, const QRectF& box, double margin);
};

/// What is drawn besides the estimates.
struct MapOverlays
{
    const std::vector<StateOutline>* outlines = nullptr;
    const std::vector<engine::fit_station>* stations = nullptr; ///< nullptr: not drawn
};

/// The sea, the land, the shading of the estimates, the zoning, the isotherms with their labels,
/// the state outlines and the fitting stations, within view.viewport.
void drawMap(QPainter& painter, const MapView& view, const MapScene& scene, const MapOverlays& overlays);

/// The legend of the colour scale in °C within area: the layer's title, the colour bar and its
/// degrees, and the zoning's conditions when there is a query.
void drawLegend(QPainter& painter, const QRectF& area, const MapScene& scene);

/// The size the legend needs with the painter's font.
QSizeF legendSize(const QFontMetricsF& metrics, const MapScene& scene);

/// A scale bar of a round number of kilometres, about a fifth of the view wide, its lower left
/// corner at bottomLeft.
void drawScaleBar(QPainter& painter, const MapView& view, const QPointF& bottomLeft);

/// The text of a zoning condition: "T-Med, Ano (média) entre 20 e 26 °C".
QString conditionText(const engine::zoning_condition& condition);
