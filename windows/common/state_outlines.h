// state_outlines.h: the state outlines drawn on the area maps, from the program's outline file.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include <QPainterPath>
#include <QPointF>
#include <QString>

namespace engine {
struct state_outline;
}

/// One state: its outline in degrees (x longitude, y latitude, negative west and south).
struct StateOutline
{
    QString abbreviation; ///< "MA", "CE", ...
    int area = 0;         ///< 1..3 for the program's areas, 0 for a neighbouring state
    QPainterPath outline;
    QPointF labelPoint; ///< where the abbreviation goes
};

/// The outlines of states, ready to draw. Points closer than detail degrees to the
/// last point kept are left out: a map drawn at a few pixels a degree shows no more than that, and
/// fewer points draw faster.
std::vector<StateOutline> stateOutlines(const std::vector<engine::state_outline>& states, double detail = 0);

/// The states of the outline file at path (ne_states.txt), as stateOutlines. Empty when the file is
/// missing or cannot be read, so the maps show their frame with a note instead.
std::vector<StateOutline> readStateOutlines(const std::filesystem::path& path, double detail = 0);

/// The outlines the maps draw, shared by them and read from their file only when a map first
/// needs them: where the maps are shown as the pictures drawn by the build, never.
class SharedOutlines
{
public:
    /// Outlines read from path with the given detail (see stateOutlines), on first use.
    SharedOutlines(std::filesystem::path path, double detail);

    /// The outlines; empty when the file cannot be read.
    const std::vector<StateOutline>& outlines();

private:
    std::filesystem::path m_path;
    double m_detail;
    std::optional<std::vector<StateOutline>> m_outlines;
};
