// grid.h: a regular grid of cells in longitude and latitude, the state each cell's centre lies in,
// and the area of a cell on the ellipsoid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/geography/state_map.h"

namespace engine {

/// A grid of cells in decimal degrees (negative west and south), rows from north to south and
/// columns from west to east: cell (column, row) spans longitudes west + column·step_x to
/// west + (column + 1)·step_x and latitudes north − row·step_y to north − (row + 1)·step_y. A
/// window of a grid keeps the grid's corner and counts its cells from first_column, first_row
/// of the grid, so that a cell's centre is the same number in both.
struct grid_geometry
{
    double west = 0;
    double north = 0;
    double step_x = 0; ///< degrees of longitude per cell, > 0
    double step_y = 0; ///< degrees of latitude per cell, > 0
    int columns = 0;
    int rows = 0;
    int first_column = 0; ///< of a window: where it begins in its grid
    int first_row = 0;

    /// Longitude of the centres of a column's cells.
    double lon(int column) const { return west + (first_column + column + 0.5) * step_x; }
    /// Latitude of the centres of a row's cells.
    double lat(int row) const { return north - (first_row + row + 0.5) * step_y; }
    double west_edge() const { return west + first_column * step_x; }
    double east_edge() const { return west + (first_column + columns) * step_x; }
    double north_edge() const { return north - first_row * step_y; }
    double south_edge() const { return north - (first_row + rows) * step_y; }
    std::size_t cells() const { return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows); }

    /// The column and row of the cell holding a place; nullopt outside the grid.
    std::optional<std::pair<int, int>> cell_at(double lon, double lat) const;

    /// The columns by rows cells from column, row on.
    grid_geometry window(int column, int row, int window_columns, int window_rows) const;
};

/// Limits of a set of places in degrees.
struct geo_box
{
    double west = 0, south = 0, east = 0, north = 0;

    bool empty() const { return !(east > west && north > south); }
};

/// The box around every ring of the states of the areas (area > 0) of map; empty when there is none.
geo_box area_states_box(const state_map& map);

/// Which of the nine states of the areas holds the centre of each cell of a grid row: the state
/// state_of_place gives for a place inside the outlines. Found a row at a time, from where the
/// outlines cross the row's latitude, which takes a few microseconds a row where the same test
/// place by place takes milliseconds.
class state_rows
{
public:
    /// map must outlive this object.
    explicit state_rows(const state_map& map);

    /// For the cells column0 .. column0 + out.size() − 1 of row of grid: 0 for a cell whose centre
    /// lies outside the states of the areas (at sea, in a neighbouring state), else 1 + the index
    /// of its state in map.states().
    void row(const grid_geometry& grid, int row, int column0, std::span<std::uint8_t> out) const;

private:
    struct edge
    {
        geo_point a, b;
        std::uint32_t state;
    };
    struct crossing
    {
        double lon;
        std::uint32_t state;
    };

    const state_map& m_map;
    std::vector<edge> m_edges;
    std::vector<std::uint32_t> m_strip_start; ///< edges of strip i: m_strip_edges[start[i] .. start[i + 1])
    std::vector<std::uint32_t> m_strip_edges;
    double m_south = 0;
    double m_strip_height = 1;
    std::uint64_t m_area_states = 0; ///< one bit per state of the areas
    mutable std::vector<crossing> m_crossings;
};

/// Area in km² of the cell between latitudes lat_a and lat_b (degrees, either order) that is
/// width_lon degrees of longitude wide, on the WGS 84 ellipsoid.
double cell_area_km2(double lat_a, double lat_b, double width_lon);

} // namespace engine
