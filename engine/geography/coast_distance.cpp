// coast_distance.cpp: how far a place lies from the sea, up to a reach.
#include "engine/geography/coast_distance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

constexpr double cell_degrees = 0.25;
constexpr double km_per_degree = 111.195; // as segment_distance_km
// A degree of longitude is at least 104 km within 20.5° of the Equator: bounds on distances
// between cells use that, so they never overstate them.
constexpr double cell_km = cell_degrees * 104.0;
// Half the diagonal of a cell, km, at most.
constexpr double half_diagonal_km = cell_degrees / 2 * km_per_degree * std::numbers::sqrt2;
// Distances are measured on the plane tangent at the place; from a cell's centre they may differ
// from those at a point of the cell by up to about 0.5 % (and rounding): the margin allows for it.
constexpr double relative_margin = 0.01;
constexpr double margin_km = 1;

double shrink_at(double lat)
{
    return std::cos(lat * std::numbers::pi / 180);
}

} // namespace

double coast_distance::squared_degrees(geo_point place, double shrink, const segment& s)
{
    const double ax = (s.a.lon - place.lon) * shrink, ay = s.a.lat - place.lat;
    const double bx = (s.b.lon - place.lon) * shrink, by = s.b.lat - place.lat;
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0) : 0.0;
    const double x = ax + t * dx, y = ay + t * dy;
    return x * x + y * y;
}

coast_distance::coast_distance(const std::vector<std::vector<geo_point>>& lines, double reach_km) : m_reach_km(reach_km)
{
    constexpr std::size_t chunk_size = 16;
    double west = std::numeric_limits<double>::max(), east = std::numeric_limits<double>::lowest();
    double south = west, north = east;
    for (const auto& line : lines)
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            // Runs cross from one line to the next: small islands' lines hold a segment or two.
            if (m_segments.size() % chunk_size == 0) {
                const auto at = static_cast<std::uint32_t>(m_segments.size());
                m_chunks.push_back({at, at, line[i].lon, line[i].lon, line[i].lat, line[i].lat});
            }
            chunk& c = m_chunks.back();
            m_segments.push_back({line[i], line[i + 1]});
            ++c.end;
            for (const geo_point p : {line[i], line[i + 1]}) {
                c.west = std::min(c.west, p.lon);
                c.east = std::max(c.east, p.lon);
                c.south = std::min(c.south, p.lat);
                c.north = std::max(c.north, p.lat);
            }
            west = std::min(west, c.west);
            east = std::max(east, c.east);
            south = std::min(south, c.south);
            north = std::max(north, c.north);
        }
    if (m_segments.empty()) return;

    // The grid reaches a cell beyond the reach on every side: places beyond it are far.
    const double pad = (reach_km + margin_km) / cell_km + 1;
    m_west = west - pad * cell_degrees;
    m_south = south - pad * cell_degrees;
    m_columns = static_cast<int>((east - m_west) / cell_degrees + pad) + 1;
    m_rows = static_cast<int>((north - m_south) / cell_degrees + pad) + 1;
    const auto columns = static_cast<std::size_t>(m_columns);
    const std::size_t cells = columns * static_cast<std::size_t>(m_rows);

    // Each cell's candidates: every segment within the nearest's distance from its centre plus a
    // diagonal (no other can be nearest to a point of the cell); none for a cell beyond the reach.
    m_cell_start.assign(cells + 1, 0);
    std::vector<double> bound(m_chunks.size());
    std::vector<std::pair<double, std::uint32_t>> found;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r) * columns + static_cast<std::size_t>(c);
            m_cell_start[cell + 1] = m_cell_start[cell];
            const geo_point centre{m_west + (c + 0.5) * cell_degrees, m_south + (r + 0.5) * cell_degrees};
            const double shrink = shrink_at(centre.lat);
            // The nearest any segment of a chunk can be: its box's (squared, degrees of latitude).
            std::size_t best = 0;
            for (std::size_t k = 0; k < m_chunks.size(); ++k) {
                const chunk& ch = m_chunks[k];
                const double dx = std::max(0.0, std::max(ch.west - centre.lon, centre.lon - ch.east)) * shrink;
                const double dy = std::max(0.0, std::max(ch.south - centre.lat, centre.lat - ch.north));
                bound[k] = dx * dx + dy * dy;
                if (bound[k] < bound[best]) best = k;
            }
            const auto km_of = [](double squared) { return std::sqrt(squared) * km_per_degree; };
            if (km_of(bound[best]) * (1 - relative_margin) - half_diagonal_km - margin_km >= reach_km) continue;
            double nearest = std::numeric_limits<double>::infinity();
            found.clear();
            const auto measure = [&](const chunk& ch) {
                for (std::uint32_t k = ch.first; k < ch.end; ++k) {
                    const double km = std::sqrt(squared_degrees(centre, shrink, m_segments[k])) * km_per_degree;
                    nearest = std::min(nearest, km);
                    found.emplace_back(km, k);
                }
            };
            measure(m_chunks[best]);
            const auto limit = [&] { return nearest * (1 + relative_margin) + 2 * half_diagonal_km + margin_km; };
            for (std::size_t k = 0; k < m_chunks.size(); ++k)
                if (k != best && km_of(bound[k]) <= limit()) measure(m_chunks[k]);
            if (nearest * (1 - relative_margin) - half_diagonal_km - margin_km >= reach_km) continue;
            for (const auto& [km, k] : found)
                if (km <= limit()) {
                    m_candidates.push_back(k);
                    ++m_cell_start[cell + 1];
                }
        }
}

double coast_distance::operator()(geo_point place) const
{
    if (m_segments.empty() || !std::isfinite(place.lon) || !std::isfinite(place.lat)) return m_reach_km;
    const double column = std::floor((place.lon - m_west) / cell_degrees);
    const double row = std::floor((place.lat - m_south) / cell_degrees);
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return m_reach_km;
    const std::size_t cell =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column);
    const double shrink = shrink_at(place.lat);
    double nearest = std::numeric_limits<double>::infinity();
    for (std::uint32_t i = m_cell_start[cell]; i < m_cell_start[cell + 1]; ++i)
        nearest = std::min(nearest, squared_degrees(place, shrink, m_segments[m_candidates[i]]));
    return std::min(m_reach_km, std::sqrt(nearest) * km_per_degree);
}

} // namespace engine
