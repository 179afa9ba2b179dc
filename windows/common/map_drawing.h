// map_drawing.h: the map of the Northeast of Brazil in its longitude/latitude frame, drawn by the
// main window's area maps and the place window's map, and the conversion between its pixels and
// degrees.
#pragma once

#include <vector>

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include "windows/common/state_outlines.h"

class QPainter;

/// Where the degree frame of a map lies in a widget's contents, with room left for the labels.
class MapFrame
{
public:
    /// The frame of every map, in degrees (negative west and south).
    static constexpr double west = -48, east = -34, north = -1, south = -19;

    /// contents: the widget's contents rectangle; labelFont: the font of the degree labels.
    MapFrame(const QRect& contents, const QFont& labelFont);

    QRectF rect() const { return m_rect; }
    double pixelsPerDegree() const { return m_scale; }

    QPointF toPixel(double lon, double lat) const;
    /// The longitude (x) and latitude (y) of a pixel position.
    QPointF toDegrees(const QPointF& pixel) const;
    bool contains(const QPointF& pixel) const { return m_rect.contains(pixel); }
    QTransform degreesToPixels() const;

private:
    QRectF m_rect;
    double m_scale = 1;
};

/// The font of a map's degree labels: font at pixelSize, not bold.
QFont mapLabelFont(const QFont& font, int pixelSize);

/// Draws the sea, the states (those of area shaded and labelled; with area 0 none shaded and those
/// of the three areas labelled), the graticule, the frame and its degree labels. states may be
/// empty (the outlines could not be read): a note then says the map is unavailable.
void drawNortheastMap(QPainter& painter, const MapFrame& frame, const QFont& labelFont, int area,
                      const std::vector<StateOutline>* states);

/// The states' abbreviations as drawNortheastMap draws them, again: over what a map draws on top
/// of it (points, a marker), so that they stay readable.
void drawStateLabels(QPainter& painter, const MapFrame& frame, const QFont& labelFont, int area,
                     const std::vector<StateOutline>* states);
