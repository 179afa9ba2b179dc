// state_outlines.h: the state outlines drawn on the area maps, read from ne_states.geojson.
#pragma once

#include <vector>

#include <QPainterPath>
#include <QPointF>
#include <QString>

/// One state: its outline in degrees (x longitude, y latitude, negative west and south).
struct StateOutline
{
    QString abbreviation; ///< "MA", "CE", ...
    int area = 0;         ///< 1..3 for the program's areas, 0 for a neighbouring state
    QPainterPath outline;
    QPointF labelPoint; ///< where the abbreviation goes: the centroid of the largest polygon
};

/// The states of a GeoJSON feature collection whose features carry "sigla" and "area" and a
/// Polygon or MultiPolygon geometry. Empty when the file is missing or not such a collection;
/// features that are not states are skipped.
std::vector<StateOutline> readStateOutlines(const QString& path);
