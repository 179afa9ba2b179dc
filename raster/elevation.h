// elevation.h: an elevation raster read through GDAL in longitude and latitude (WGS 84): the grid
// shipped with the program or any raster the user has (an SRTM GeoTIFF and the like), reprojected
// as it is read when it is in another coordinate system, and resampled to the cells asked for.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/grid/grid.h"
#include "engine/grid/grid_estimates.h"

namespace raster {

/// The elevation grid shipped with the program, in its data folder (ETOPO5, 5 arc-minutes).
inline constexpr std::string_view shipped_elevation_file = "ne_etopo5.bil";

/// Altitudes (m) an elevation raster may give on the land of the nine states. Beyond them it does
/// not hold the ground's altitude in metres (feet, centimetres, a no-data value it does not
/// declare). Grids of land and sea floor mix the sea into coastal cells: the shipped grid goes down
/// to -600 m within the outlines of the states (in the Baía de Todos os Santos).
inline constexpr double lowest_ground = -1000;
inline constexpr double highest_ground = 3000;

/// Most cells a grid over a raster may have, whatever sets their number (the raster's own cells or
/// a step): a grid of more would take hours and hundreds of gigabytes, and is refused before any
/// work.
inline constexpr double max_grid_cells = 2e9;

class elevation_raster
{
public:
    /// Opens the raster at path. @throws raster_error, in Portuguese, when it is not a file GDAL
    /// reads as a raster, has no georeference, or is in a coordinate system that cannot be
    /// converted to longitude and latitude.
    explicit elevation_raster(const std::filesystem::path& path);
    ~elevation_raster();
    elevation_raster(const elevation_raster&) = delete;
    elevation_raster& operator=(const elevation_raster&) = delete;

    const std::filesystem::path& path() const;

    /// The raster's own cells in degrees (after reprojection, for a raster in another system).
    const engine::grid_geometry& grid() const;

    /// What the raster is, for the user: its name, size, cell size and coordinate system.
    std::string description() const;

    /// The cells over box: without step, the raster's own cells that overlap it; with step (degrees),
    /// cells of that size on multiples of step, inside both the raster and the box.
    /// @throws raster_error when the raster lies outside box (outside the Northeast), or step is
    /// not a positive number or leaves no cell, or the cells would be more than max_grid_cells.
    engine::grid_geometry grid_over(const engine::geo_box& box, std::optional<double> step) const;

    /// A reader of the altitudes of the cells of grid, which must lie within the raster: the
    /// raster's own values where grid is made of its own cells, else resampled by GDAL's warper
    /// (bilinear to smaller cells, the average to larger ones).
    class reader
    {
    public:
        ~reader();
        reader(const reader&) = delete;
        reader& operator=(const reader&) = delete;

        /// The altitudes (m) of the cells of window (a part of the reader's grid, in its cells)
        /// into out, row after row: NaN where the raster has no value.
        /// @throws raster_error when GDAL cannot read them.
        void read(int column, int row, int columns, int rows, std::span<float> out) const;

        /// The raster's path, for messages.
        const std::string& name() const;

    private:
        friend class elevation_raster;
        struct parts;
        explicit reader(std::unique_ptr<parts> p);
        std::unique_ptr<parts> m;
    };

    /// @throws raster_error when GDAL cannot set up the resampling.
    reader read_cells(const engine::grid_geometry& grid) const;

private:
    struct parts;
    std::unique_ptr<parts> m;
};

/// The cells of grid (the reader's grid, or a window of it) with their states (from rows) and
/// altitudes. A cell without an altitude gets no estimate; an altitude below sea level on land
/// (coarse grids mix the sea floor into coastal cells) is taken as 0 m.
/// @throws raster_error naming the first land cell whose altitude lies outside
/// lowest_ground..highest_ground, and as reader::read.
engine::grid_cells read_grid_cells(const elevation_raster::reader& reader, const engine::state_rows& rows,
                                   const engine::state_map& map, const engine::grid_geometry& grid);

} // namespace raster
