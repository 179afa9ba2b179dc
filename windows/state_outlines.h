// state_outlines.h: the state outlines drawn on the area maps, from the program's outline file.
#pragma once

#include <filesystem>
#include <vector>

#include <QPainterPath>
#include <QPointF>
#include <QString>

namespace engine {
class state_map;
}

/// One state: its outline in degrees (x longitude, y latitude, negative west and south).
struct StateOutline
{
    QString abbreviation; ///< "MA", "CE", ...
    int area = 0;         ///< 1..3 for the program's areas, 0 for a neighbouring state
    QPainterPath outline;
    QPointF labelPoint; ///< where the abbreviation goes
};

/// The outlines of the states of map, ready to draw.
std::vector<StateOutline> stateOutlines(const engine::state_map& map);

/// The states of the outline file at path (ne_states.txt). Empty when the file is missing or
/// cannot be read, so the maps show their frame with a note instead.
std::vector<StateOutline> readStateOutlines(const std::filesystem::path& path);
