// isolines.h: the isolines of a grid of values (isotherms), traced by GDAL's contour generator.
#pragma once

#include <span>
#include <vector>

#include "engine/grid/grid.h"

namespace raster {

/// One line of a level, in degrees.
struct isoline
{
    double level = 0;
    std::vector<engine::geo_point> points;
};

/// The lines where values (one per cell of grid, row after row, NaN where there is none) cross
/// base + k·interval for whole k. Values are taken at the cells' centres; no line crosses a cell
/// without a value. @throws raster_error when GDAL cannot trace them (interval not above 0).
std::vector<isoline> trace_isolines(const engine::grid_geometry& grid, std::span<const float> values, double interval,
                                    double base = 0);

} // namespace raster
