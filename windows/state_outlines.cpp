// state_outlines.cpp: the state outlines drawn on the area maps, read from ne_states.geojson.
#include "windows/state_outlines.h"

#include <cmath>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPolygonF>

namespace {

QPolygonF ringOf(const QJsonArray& positions)
{
    QPolygonF ring;
    ring.reserve(positions.size());
    for (const QJsonValue& position : positions) {
        const QJsonArray pair = position.toArray();
        if (pair.size() >= 2) ring << QPointF(pair[0].toDouble(), pair[1].toDouble());
    }
    return ring;
}

// Area and centroid of a closed ring (shoelace formula); the area is signed.
struct RingCentroid
{
    double area = 0;
    QPointF centroid;
};

RingCentroid centroidOf(const QPolygonF& ring)
{
    double twiceArea = 0, cx = 0, cy = 0;
    for (qsizetype i = 0; i + 1 < ring.size(); ++i) {
        const QPointF a = ring[i], b = ring[i + 1];
        const double cross = a.x() * b.y() - b.x() * a.y();
        twiceArea += cross;
        cx += (a.x() + b.x()) * cross;
        cy += (a.y() + b.y()) * cross;
    }
    if (twiceArea == 0) return {0, ring.isEmpty() ? QPointF() : ring.first()};
    return {twiceArea / 2, QPointF(cx / (3 * twiceArea), cy / (3 * twiceArea))};
}

// The polygons of a geometry, each a list of rings (outer ring first).
QJsonArray polygonsOf(const QJsonObject& geometry)
{
    const QString type = geometry.value(QLatin1String("type")).toString();
    const QJsonArray coordinates = geometry.value(QLatin1String("coordinates")).toArray();
    if (type == QLatin1String("Polygon")) return QJsonArray{coordinates};
    if (type == QLatin1String("MultiPolygon")) return coordinates;
    return {};
}

} // namespace

std::vector<StateOutline> readStateOutlines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();

    std::vector<StateOutline> states;
    const QJsonArray features = document.object().value(QLatin1String("features")).toArray();
    for (const QJsonValue& featureValue : features) {
        const QJsonObject feature = featureValue.toObject();
        const QJsonObject properties = feature.value(QLatin1String("properties")).toObject();
        StateOutline state;
        state.abbreviation = properties.value(QLatin1String("sigla")).toString();
        state.area = properties.value(QLatin1String("area")).toInt();
        if (state.abbreviation.isEmpty()) continue;

        double largest = -1;
        for (const QJsonValue& polygon : polygonsOf(feature.value(QLatin1String("geometry")).toObject())) {
            const QJsonArray rings = polygon.toArray();
            for (const QJsonValue& ringValue : rings) {
                const QPolygonF ring = ringOf(ringValue.toArray());
                if (ring.size() < 3) continue;
                state.outline.addPolygon(ring);
                state.outline.closeSubpath();
            }
            if (rings.isEmpty()) continue;
            const RingCentroid outer = centroidOf(ringOf(rings.first().toArray()));
            if (std::abs(outer.area) > largest) {
                largest = std::abs(outer.area);
                state.labelPoint = outer.centroid;
            }
        }
        if (!state.outline.isEmpty()) states.push_back(std::move(state));
    }
    return states;
}
