// state_outlines.cpp: the state outlines drawn on the area maps, from the program's outline file.
#include "windows/common/state_outlines.h"

#include <cmath>

#include <QPolygonF>

#include "engine/geography/state_map.h"

std::vector<StateOutline> stateOutlines(const std::vector<engine::state_outline>& states, double detail)
{
    std::vector<StateOutline> outlines;
    outlines.reserve(states.size());
    for (const engine::state_outline& state : states) {
        StateOutline outline;
        outline.abbreviation = QString::fromStdString(state.abbreviation);
        outline.area = state.area;
        outline.labelPoint = QPointF(state.label.lon, state.label.lat);
        for (const auto& ring : state.rings) {
            QPolygonF polygon;
            polygon.reserve(qsizetype(ring.size()));
            for (const engine::geo_point& p : ring) {
                // A point is left out only when both its longitude and its latitude lie within
                // detail of the last point kept. The first point of a ring is always kept, and
                // with detail 0 every point is kept. With detail 0.05 and a constant latitude,
                // longitudes -40.00, -40.03 and -40.06 keep -40.00 and -40.06, since 0.06 is not
                // below 0.05.
                const bool near = !polygon.isEmpty() && std::abs(p.lon - polygon.last().x()) < detail &&
                                  std::abs(p.lat - polygon.last().y()) < detail;
                if (!near) polygon << QPointF(p.lon, p.lat);
            }
            outline.outline.addPolygon(polygon);
            // Each ring becomes its own closed subpath of the state's one QPainterPath, so a state
            // with several rings is drawn as a single path.
            outline.outline.closeSubpath();
        }
        outlines.push_back(std::move(outline));
    }
    return outlines;
}

std::vector<StateOutline> readStateOutlines(const std::filesystem::path& path, double detail)
{
    try {
        return stateOutlines(engine::read_state_outlines(path), detail);
    } catch (const std::exception&) {
        // Any failure to read or parse the file gives an empty list instead of an exception. The
        // maps treat an empty list as their cue to show the unavailable note.
        return {};
    }
}

SharedOutlines::SharedOutlines(std::filesystem::path path, double detail) : m_path(std::move(path)), m_detail(detail) {}

const std::vector<StateOutline>& SharedOutlines::outlines()
{
    // The optional is engaged even by an empty result, so the file is read at most once per
    // SharedOutlines. A missing file is not retried on later calls.
    if (!m_outlines) m_outlines = readStateOutlines(m_path, m_detail);
    return *m_outlines;
}
