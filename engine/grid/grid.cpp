// grid.cpp: a regular grid of cells, the state of each cell, and cell areas on the ellipsoid.
#include "engine/grid/grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/model/place_checks.h"

namespace engine {

namespace {

constexpr double strip_height_degrees = 0.05;

// WGS 84.
constexpr double semi_major_km = 6378.137;
constexpr double flattening = 1 / 298.257223563;
constexpr double eccentricity2 = flattening * (2 - flattening);

// q(φ) of the authalic latitude: the area between the equator and latitude φ over a longitude
// span of λ radians is a² · λ · q(φ) / 2.
double authalic_q(double lat_degrees)
{
    const double e = std::sqrt(eccentricity2);
    const double s = std::sin(lat_degrees * std::acos(-1.0) / 180);
    return (1 - eccentricity2) * (s / (1 - eccentricity2 * s * s) - std::log((1 - e * s) / (1 + e * s)) / (2 * e));
}

} // namespace

std::optional<std::pair<int, int>> grid_geometry::cell_at(double lon, double lat) const
{
    const double column = std::floor((lon - west) / step_x) - first_column;
    const double row = std::floor((north - lat) / step_y) - first_row;
    if (!(column >= 0 && column < columns && row >= 0 && row < rows)) return std::nullopt;
    return std::pair{static_cast<int>(column), static_cast<int>(row)};
}

grid_geometry grid_geometry::window(int column, int row, int window_columns, int window_rows) const
{
    grid_geometry part = *this;
    part.first_column += column;
    part.first_row += row;
    part.columns = window_columns;
    part.rows = window_rows;
    return part;
}

geo_box area_states_box(const state_map& map)
{
    geo_box box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const state_outline& state : map.states()) {
        if (state.area == 0) continue;
        for (const auto& ring : state.rings)
            for (const geo_point& p : ring) {
                box.west = std::min(box.west, p.lon);
                box.east = std::max(box.east, p.lon);
                box.south = std::min(box.south, p.lat);
                box.north = std::max(box.north, p.lat);
            }
    }
    return box.empty() ? geo_box{} : box;
}

state_rows::state_rows(const state_map& map) : m_map(map)
{
    const auto& states = map.states();
    double south = std::numeric_limits<double>::max(), north = std::numeric_limits<double>::lowest();
    for (std::size_t s = 0; s < states.size(); ++s) {
        if (states[s].area > 0) m_area_states |= std::uint64_t{1} << s;
        for (const auto& ring : states[s].rings)
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const geo_point a = ring[i], b = ring[(i + 1) % ring.size()];
                if (a.lat == b.lat) continue; // crosses no row
                m_edges.push_back({a, b, static_cast<std::uint32_t>(s)});
                south = std::min({south, a.lat, b.lat});
                north = std::max({north, a.lat, b.lat});
            }
    }
    if (m_edges.empty()) return;
    m_south = south;
    m_strip_height = strip_height_degrees;
    const auto strip_of = [&](double lat) {
        return static_cast<std::size_t>(std::floor((lat - m_south) / m_strip_height));
    };
    const std::size_t strips = strip_of(north) + 1;
    m_strip_start.assign(strips + 1, 0);
    for (const edge& e : m_edges)
        for (std::size_t i = strip_of(std::min(e.a.lat, e.b.lat)); i <= strip_of(std::max(e.a.lat, e.b.lat)); ++i)
            ++m_strip_start[i + 1];
    for (std::size_t i = 0; i < strips; ++i) m_strip_start[i + 1] += m_strip_start[i];
    m_strip_edges.resize(m_strip_start.back());
    std::vector<std::uint32_t> filled(m_strip_start.begin(), m_strip_start.end() - 1);
    for (std::size_t k = 0; k < m_edges.size(); ++k) {
        const edge& e = m_edges[k];
        for (std::size_t i = strip_of(std::min(e.a.lat, e.b.lat)); i <= strip_of(std::max(e.a.lat, e.b.lat)); ++i)
            m_strip_edges[filled[i]++] = static_cast<std::uint32_t>(k);
    }
}

void state_rows::row(const grid_geometry& grid, int row, int column0, std::span<std::uint8_t> out) const
{
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    const double lat = grid.lat(row);
    if (m_edges.empty() || lat < m_south) return;
    const auto strip = static_cast<std::size_t>(std::floor((lat - m_south) / m_strip_height));
    if (strip + 1 >= m_strip_start.size()) return;

    // Where the outlines cross the row, with the arithmetic of state_map::state_at, so that a place
    // is inside a state here exactly when it is there: an odd number of crossings east of it.
    m_crossings.clear();
    for (std::uint32_t k = m_strip_start[strip]; k < m_strip_start[strip + 1]; ++k) {
        const edge& e = m_edges[m_strip_edges[k]];
        if ((e.a.lat > lat) == (e.b.lat > lat)) continue;
        m_crossings.push_back({e.a.lon + (lat - e.a.lat) * (e.b.lon - e.a.lon) / (e.b.lat - e.a.lat), e.state});
    }
    if (m_crossings.empty()) return;
    std::sort(m_crossings.begin(), m_crossings.end(), [](const crossing& x, const crossing& y) { return x.lon < y.lon; });

    // Going east, a state's parity of crossings still to the east flips at each of its crossings
    // passed (a crossing at the very longitude of a place lies not east of it).
    std::uint64_t inside = 0;
    for (const crossing& c : m_crossings) inside ^= std::uint64_t{1} << c.state;
    std::size_t next = 0;
    const auto& states = m_map.states();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double lon = grid.lon(column0 + static_cast<int>(i));
        while (next < m_crossings.size() && !(lon < m_crossings[next].lon))
            inside ^= std::uint64_t{1} << m_crossings[next++].state;
        if ((inside & m_area_states) == 0) continue;
        const auto first = static_cast<std::size_t>(std::countr_zero(inside));
        if (states[first].area > 0) {
            out[i] = static_cast<std::uint8_t>(first + 1);
        } else if (const state_outline* s = state_of_place(m_map, lon, lat); s && s->area > 0) {
            // Inside a state of the areas and, first, inside a neighbour whose simplified outline
            // overlaps it: the rare place decided as one place at a time is.
            out[i] = static_cast<std::uint8_t>(s - states.data() + 1);
        }
    }
}

double cell_area_km2(double lat_a, double lat_b, double width_lon)
{
    const double radians = std::abs(width_lon) * std::acos(-1.0) / 180;
    return semi_major_km * semi_major_km * radians * std::abs(authalic_q(lat_b) - authalic_q(lat_a)) / 2;
}

} // namespace engine
