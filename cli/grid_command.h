// grid_command.h: grade, the estimates of every land cell of an elevation raster, as a GeoTIFF.
#pragma once

#include <filesystem>

#include "cli/options.h"

namespace cli {

/// grade: writes o.output, a GeoTIFF of the estimates (a band per kind and month) over the cells
/// of the elevation raster (o.dem, else the shipped grid) that lie on the land of the nine states,
/// window by window, so that memory stays bounded whatever the raster's size; the file appears
/// whole or not at all. @throws input_error, engine::data_error.
void run_grid(const options& o, const std::filesystem::path& data_dir);

} // namespace cli
