// coast_distance.cpp: how far a place lies from the sea, up to a reach.
#include "engine/coast_distance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr double cell_degrees = 0.25;
// A degree of longitude is at least 104 km as far from the Equator as 20.5° (of latitude, 111.2 km):
// bounds on the distance to a cell use that, so they never overstate it.
constexpr double km_per_degree_at_least = 104.0;
// Beyond these latitudes the bound above would not hold; no coast of the program lies there.
constexpr double farthest_latitude = 20.5;

} // namespace

coast_distance::coast_distance(const std::vector<std::vector<geo_point>>& lines, double reach_km)
    : m_reach_km(reach_km)
{
    double west = std::numeric_limits<double>::max(), east = std::numeric_limits<double>::lowest();
    double south = west, north = east;
    for (const auto& line : lines)
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            m_segments.push_back({line[i], line[i + 1]});
            for (const geo_point p : {line[i], line[i + 1]}) {
                west = std::min(west, p.lon);
                east = std::max(east, p.lon);
                south = std::min(south, p.lat);
                north = std::max(north, p.lat);
            }
        }
    if (m_segments.empty()) return;
    m_west = west;
    m_south = south;
    m_columns = static_cast<int>((east - west) / cell_degrees) + 1;
    m_rows = static_cast<int>((north - south) / cell_degrees) + 1;

    // Two passes: count the segments of every cell, then fill them in.
    const auto cells_of = [&](const segment& s, auto&& visit) {
        const auto column = [&](double lon) { return static_cast<int>((lon - m_west) / cell_degrees); };
        const auto row = [&](double lat) { return static_cast<int>((lat - m_south) / cell_degrees); };
        for (int r = row(std::min(s.a.lat, s.b.lat)); r <= row(std::max(s.a.lat, s.b.lat)); ++r)
            for (int c = column(std::min(s.a.lon, s.b.lon)); c <= column(std::max(s.a.lon, s.b.lon)); ++c)
                visit(static_cast<std::size_t>(r) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(c));
    };
    m_cell_start.assign(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows) + 1, 0);
    for (const segment& s : m_segments) cells_of(s, [&](std::size_t cell) { ++m_cell_start[cell + 1]; });
    for (std::size_t c = 1; c < m_cell_start.size(); ++c) m_cell_start[c] += m_cell_start[c - 1];
    m_cell_segments.resize(m_cell_start.back());
    std::vector<std::uint32_t> filled(m_cell_start.begin(), m_cell_start.end() - 1);
    for (std::size_t k = 0; k < m_segments.size(); ++k)
        cells_of(m_segments[k], [&](std::size_t cell) { m_cell_segments[filled[cell]++] = static_cast<std::uint32_t>(k); });
}

double coast_distance::operator()(geo_point place) const
{
    if (m_segments.empty() || !std::isfinite(place.lon) || !std::isfinite(place.lat)) return m_reach_km;
    if (std::abs(place.lat) > farthest_latitude) {
        // Outside the latitudes the grid's bounds hold for: every segment, as rare as such a place is.
        double nearest = m_reach_km;
        for (const segment& s : m_segments) nearest = std::min(nearest, segment_distance_km(place, s.a, s.b));
        return nearest;
    }
    // The place's cell, which may lie outside the grid.
    const double column = std::floor((place.lon - m_west) / cell_degrees);
    const double row = std::floor((place.lat - m_south) / cell_degrees);
    const double cell_km = cell_degrees * km_per_degree_at_least;
    // Rings of cells around the place's own, nearest first: ring r lies at least (r − 1) cells away.
    const double last_ring = std::ceil(m_reach_km / cell_km) + 1;
    const double far_column = std::max({0.0, -column, column - (m_columns - 1)});
    const double far_row = std::max({0.0, -row, row - (m_rows - 1)});
    double nearest = m_reach_km;
    for (double ring = std::max(far_column, far_row); ring <= last_ring; ++ring) {
        if ((ring - 1) * cell_km >= nearest) break;
        const auto visit = [&](double c, double r) {
            if (c < 0 || r < 0 || c >= m_columns || r >= m_rows) return;
            const std::size_t cell =
                static_cast<std::size_t>(r) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(c);
            for (std::uint32_t k = m_cell_start[cell]; k < m_cell_start[cell + 1]; ++k) {
                const segment& s = m_segments[m_cell_segments[k]];
                nearest = std::min(nearest, segment_distance_km(place, s.a, s.b));
            }
        };
        if (ring == 0) {
            visit(column, row);
            continue;
        }
        for (double c = column - ring; c <= column + ring; ++c) {
            visit(c, row - ring);
            visit(c, row + ring);
        }
        for (double r = row - ring + 1; r <= row + ring - 1; ++r) {
            visit(column - ring, r);
            visit(column + ring, r);
        }
    }
    return nearest;
}

} // namespace engine
