// map_painter.h: the map window's map drawn on any painter: on the screen by the canvas and into a
// picture by "Salvar imagem...". A view maps degrees to pixels at one scale for longitude and
// latitude, as the program's other maps do.
#pragma once

#include <vector>

#include <QLineF>
#include <QLocale>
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

/// The map window's form of numbers: a decimal comma, thousands grouped by a point.
QLocale mapLocale();

/// An isotherm's label: its centre, its turn (degrees clockwise, -90 .. 90: never upside down)
/// and its text.
struct IsolineLabel
{
    QPointF at;
    double angle = 0;
    QString text;
};

/// No two labels of isotherms closer than this many pixels: where the lines crowd, some go without.
inline constexpr double minimumLabelGap = 48;

/// The labels of the scene's isotherms in view.
std::vector<IsolineLabel> isolineLabels(const MapView& view, const MapScene& scene);

/// The turn (degrees clockwise on the screen) that lays a text along segment, reading left to right.
double uprightAngle(const QLineF& segment);

/// The strips of the view that hold the graticule's degrees (at the bottom, the longitudes; at the
/// left, the latitudes) drawn with font's family.
std::vector<QRectF> graticuleLabelStrips(const MapView& view, const QFont& font);

/// Where the legend of that size goes: the corner of the view over the least land of outlines
/// (the Atlantic's, on the Northeast), clear of the graticule's degrees.
QRectF legendPlace(const MapView& view, const std::vector<StateOutline>* outlines, const QSizeF& size,
                   const QFont& font);

/// The legend of the colour scale in °C within area: the layer's title, the colour bar and its
/// degrees, and the zoning's conditions when there is a query.
void drawLegend(QPainter& painter, const QRectF& area, const MapScene& scene);

/// The size the legend needs with the painter's font.
QSizeF legendSize(const QFontMetricsF& metrics, const MapScene& scene);

/// The box of the scale bar drawn with font: in the lower left corner, clear of the graticule's
/// degrees.
QRectF scaleBarBox(const MapView& view, const QFont& font);

/// A scale bar of a round number of kilometres, about a fifth of the view wide, in scaleBarBox.
void drawScaleBar(QPainter& painter, const MapView& view);

/// The text of a zoning condition: "T-Med, Ano (média) entre 20 e 26 °C".
QString conditionText(const engine::zoning_condition& condition);
