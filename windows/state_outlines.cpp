// state_outlines.cpp: the state outlines drawn on the area maps, from the program's outline file.
#include "windows/state_outlines.h"

#include <QPolygonF>

#include "engine/state_map.h"

std::vector<StateOutline> stateOutlines(const engine::state_map& map)
{
    std::vector<StateOutline> states;
    // One entry per state in the map, so the vector does not reallocate.
    states.reserve(map.states().size());
    for (const engine::state_outline& state : map.states()) {
        StateOutline outline;
        outline.abbreviation = QString::fromStdString(state.abbreviation);
        outline.area = state.area;
        outline.labelPoint = QPointF(state.label.lon, state.label.lat);
        // Each ring becomes its own closed subpath, so a state made of several parts draws all of
        // them.
        for (const auto& ring : state.rings) {
            QPolygonF polygon;
            polygon.reserve(qsizetype(ring.size()));
            for (const engine::geo_point& p : ring) polygon << QPointF(p.lon, p.lat);
            outline.outline.addPolygon(polygon);
            // closeSubpath joins each ring's last point back to its first.
            outline.outline.closeSubpath();
        }
        states.push_back(std::move(outline));
    }
    return states;
}

std::vector<StateOutline> readStateOutlines(const std::filesystem::path& path)
{
    try {
        return stateOutlines(engine::read_state_map(path));
    } catch (const std::exception&) {
        return {};
    }
}
