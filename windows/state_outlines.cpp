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

// The texts of the elements of the "features" array, found by a scan that skips strings, so that
// each feature is parsed alone: the parsed tree of one feature is far smaller than that of the
// whole file, which keeps the program's start-up memory down. Empty when there is no such array.
std::vector<QByteArrayView> featureTexts(QByteArrayView json)
{
    const qsizetype key = json.indexOf(QByteArrayView("\"features\""));
    if (key < 0) return {};
    qsizetype at = key + 10;
    while (at < json.size() && (json[at] == ':' || QChar::isSpace(uchar(json[at])))) ++at;
    if (at >= json.size() || json[at] != '[') return {};

    std::vector<QByteArrayView> features;
    int depth = 0;
    bool inString = false;
    qsizetype start = -1;
    for (++at; at < json.size(); ++at) {
        const char c = json[at];
        if (inString) {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (depth++ == 0) start = at;
        } else if (c == '}' || c == ']') {
            if (depth == 0) break; // the end of the array
            if (--depth == 0) features.push_back(json.sliced(start, at + 1 - start));
        }
    }
    return features;
}

} // namespace

std::vector<StateOutline> readStateOutlines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray json = file.readAll();
    file.close();

    std::vector<StateOutline> states;
    for (const QByteArrayView text : featureTexts(json)) {
        const QJsonObject feature = QJsonDocument::fromJson(text.toByteArray()).object();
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
