// coast_distance.h: how far a place lies from the sea, up to a reach: the distance to the nearest
// edge of the coast lines (the edges of the state outlines that face the sea).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geography/state_map.h"

namespace engine {

class coast_distance
{
public:
    /// No coast: every place is at least reach_km away.
    coast_distance() = default;

    /// The coast of lines (each a chain of at least two points, decimal degrees, within 20° of the
    /// Equator), asked about distances below reach_km (> 0).
    coast_distance(const std::vector<std::vector<geo_point>>& lines, double reach_km);

    double reach_km() const { return m_reach_km; }

    /// Distance in km from place to the nearest coast edge when it is below reach_km, else
    /// reach_km: measured on a plane tangent at the place (as segment_distance_km measures it),
    /// accurate to well under 1 % at a few hundred kilometres. Continuous in the place.
    double operator()(geo_point place) const;

private:
    struct segment
    {
        geo_point a, b;
    };

    // The squared distance (in degrees of latitude) from a place to a segment on the plane
    // tangent at the place, whose longitudes shrink by shrink.
    static double squared_degrees(geo_point place, double shrink, const segment& s);

    // Runs of consecutive segments with the box that holds them, to rule many out at once.
    struct chunk
    {
        std::uint32_t first = 0, end = 0; ///< segments [first, end)
        double west = 0, east = 0, south = 0, north = 0;
    };

    // A grid of cells over the coast and a reach around it; each cell lists the segments that can
    // be nearest to some point of it, so a place looks at its own cell's few.
    std::vector<segment> m_segments;
    std::vector<chunk> m_chunks;
    std::vector<std::uint32_t> m_cell_start; ///< candidates of cell c: m_candidates[start[c] .. start[c + 1])
    std::vector<std::uint32_t> m_candidates;
    double m_reach_km = 0;
    double m_west = 0, m_south = 0; ///< corner of the grid, degrees
    int m_columns = 0, m_rows = 0;
};

} // namespace engine
