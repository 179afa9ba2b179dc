// geotiff.h: a grid of estimates written as a GeoTIFF through GDAL: longitude and latitude
// (EPSG:4326), Float32, one band per layer with its name as the band's description and a no-data
// value, tiled and compressed. It is written a window at a time through the program's one way to
// write a file (engine/files/output_file.h), into a temporary file that takes the target's place only
// once it is whole: a failure leaves no file of its own and the target as it was.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/output_file.h"
#include "engine/grid/grid.h"

namespace raster {

/// The value of the cells without an estimate.
inline constexpr float geotiff_no_data = -9999;

/// Width and height of the file's tiles, in cells.
inline constexpr int geotiff_tile = 256;

/// How the bands are compressed, each with the float predictor but none: ZSTD at its fastest level
/// writes in about half DEFLATE's time for some 16 % more bytes; DEFLATE (fastest level) for
/// readers whose TIFF library has no ZSTD; none for any reader at all.
enum class geotiff_compression { zstd, deflate, none };

/// Whether the GDAL in use writes GeoTIFFs so compressed: what its GTiff driver lists among the
/// values of its COMPRESS creation option.
bool geotiff_writes(geotiff_compression compression);

/// The same from the text of a GTiff driver's creation option list (its XML).
bool listed_in(std::string_view creation_option_list, geotiff_compression compression);

/// ZSTD where the GDAL in use writes it, DEFLATE otherwise.
geotiff_compression default_geotiff_compression();

/// The GTiff creation options of a file of this writer: tiled, by band, compressed so, on as many
/// threads as the process may run on, BigTIFF when it must be.
std::vector<std::string> geotiff_creation_options(geotiff_compression compression);

class geotiff_writer
{
public:
    /// Bands named band_names (at least one), of the cells of grid; metadata are name-value
    /// pairs kept in the file (where the numbers come from). rule is who named the target; whatever
    /// it says, a GeoTIFF goes only into a regular file (GDAL seeks in it and reads it back).
    /// @throws engine::output_error when the target is a folder, a device or a pipe (also behind
    /// a link), or the temporary file cannot be made; raster_error when GDAL cannot start it or
    /// does not write that compression (see geotiff_writes).
    geotiff_writer(const std::filesystem::path& target, engine::output_rule rule, const engine::grid_geometry& grid,
                   const std::vector<std::string>& band_names,
                   const std::vector<std::pair<std::string, std::string>>& metadata = {},
                   geotiff_compression compression = default_geotiff_compression());
    ~geotiff_writer();
    geotiff_writer(const geotiff_writer&) = delete;
    geotiff_writer& operator=(const geotiff_writer&) = delete;

    /// Every band's unit is "Celsius" (degrees) unless set here; an empty unit is none, as for a
    /// band of flags. band counts from 1. @throws raster_error when GDAL cannot keep it.
    void set_unit(int band, const std::string& unit);

    /// Writes the cells column .. column + columns − 1, row .. row + rows − 1 of every band: values
    /// holds one band after the other, each row after row; NaN is a cell without an estimate (it
    /// becomes geotiff_no_data in values). @throws raster_error when GDAL cannot write them.
    void write(int column, int row, int columns, int rows, std::span<float> values);

    /// Hands the blocks GDAL keeps in memory to the file (between rows of tiles, to bound memory).
    /// @throws raster_error when they cannot be written.
    void flush();

    /// Closes the file, flushes it to the disk and puts it in place of the target.
    /// @throws raster_error or engine::output_error when any of this fails; the temporary file is
    /// then gone.
    void commit();

private:
    struct parts;
    std::unique_ptr<parts> m;
};

} // namespace raster
