// coast_distance.h: how far a place lies from the sea, up to a reach: the distance to the nearest
// edge of the coast lines (the edges of the state outlines that face the sea).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/state_map.h"

namespace engine {

class coast_distance
{
public:
    /// No coast: every place is at least reach_km away.
    coast_distance() = default;

    /// The coast of lines (each a chain of at least two points, decimal degrees), asked about
    /// distances below reach_km (> 0).
    coast_distance(const std::vector<std::vector<geo_point>>& lines, double reach_km);

    double reach_km() const { return m_reach_km; }

    /// Distance in km from place to the nearest coast edge when it is below reach_km, else
    /// reach_km: measured on a plane tangent at the place, accurate to well under 1 % at a few
    /// hundred kilometres. Continuous in the place.
    double operator()(geo_point place) const;

private:
    struct segment
    {
        geo_point a, b;
    };

    // Segments are kept in cells of a grid by the cells their bounding boxes touch, so a place
    // looks only at the cells within reach, nearest first.
    std::vector<segment> m_segments;
    std::vector<std::uint32_t> m_cell_start; ///< segments of cell c: m_cell_segments[start[c] .. start[c + 1])
    std::vector<std::uint32_t> m_cell_segments;
    double m_reach_km = 0;
    double m_west = 0, m_south = 0; ///< corner of the grid, degrees
    int m_columns = 0, m_rows = 0;
};

} // namespace engine
