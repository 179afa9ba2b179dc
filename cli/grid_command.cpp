// grid_command.cpp: grade, a GeoTIFF of the estimates over an elevation raster, a row of tiles at
// a time: the raster's altitudes, the states and the estimates of one tile are in memory at once.
#include "cli/grid_command.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "engine/grid/grid_estimates.h"
#include "engine/refined/residual_model.h"
#include "raster/elevation.h"
#include "raster/gdal_support.h"
#include "raster/geotiff.h"

namespace cli {

namespace {

// One output band: kind is 1 to 3 (the index into band_name's table) and month is 1 to 12.
struct band
{
    // kind counts from 1, and 0 is the unused empty entry of the name table.
    int kind;
    int month;
};

// The bands asked for: each kind and month, kinds in the order of the tables (tmed, tmax, tmin).
std::vector<band> bands_of(const options& o)
{
    // With o.kind 2 and o.month 0 this yields tmax for months 1 to 12, that is 12 bands. With both
    // at 0 it yields kind_count times month_count bands, kind by kind.
    std::vector<band> bands;
    for (int kind = 1; kind <= engine::kind_count; ++kind) {
        if (o.kind != 0 && kind != o.kind) continue;
        for (int month = 1; month <= engine::month_count; ++month)
            if (o.month == 0 || month == o.month) bands.push_back({kind, month});
    }
    return bands;
}

// Band name such as "tmed_03" for month 3 or "tmin_12" for month 12: months below 10 get a leading
// zero, so the names sort in month order.
std::string band_name(const band& b)
{
    static constexpr const char* kinds[] = {"", "tmed", "tmax", "tmin"};
    std::string name = kinds[b.kind];
    name += b.month < 10 ? "_0" : "_";
    return name + std::to_string(b.month);
}

// The compression asked for, checked against the GDAL in use before any work.
raster::geotiff_compression compression_of(const options& o)
{
    // Only zstd is checked against the GDAL in use. usual takes whatever
    // raster::default_geotiff_compression picks, and deflate and none are returned as they are.
    switch (o.compression) {
    case grid_compression::usual:
        return raster::default_geotiff_compression();
    case grid_compression::deflate:
        return raster::geotiff_compression::deflate;
    case grid_compression::none:
        return raster::geotiff_compression::none;
    case grid_compression::zstd:
        break;
    }
    // Reached only for zstd: the check runs before any data is read, so an unusable choice fails
    // at once.
    if (!raster::geotiff_writes(raster::geotiff_compression::zstd))
        throw input_error("--compressao zstd: o GDAL desta instalação não grava GeoTIFF com ZSTD "
                          "(use --compressao deflate)");
    return raster::geotiff_compression::zstd;
}

void write_grid(const options& o, const std::filesystem::path& data_dir)
{
    // Options are checked first, then the data files and the raster are read, and only then is the
    // output opened.
    const raster::geotiff_compression compression = compression_of(o);
    const engine::state_map map = read_outlines(data_dir);
    const engine::area_model_set models = engine::load_area_models(data_dir);
    // The refined estimate: the areas' residual models, and per tile the corrections of its cells.
    std::array<engine::refined_area, engine::area_count + 1> refined_areas;
    // Stays value-initialized when the estimate is not refined. When it is, each area's slot from
    // 1 to area_count points into refined_areas, which must outlive every grid_refinement built
    // from it.
    engine::refined_area_set refined{};
    if (o.refined) {
        const engine::residual_models residuals =
            engine::read_residual_models(data_dir / engine::residual_model_file_name);
        for (int area = 1; area <= engine::area_count; ++area) {
            refined_areas[std::size_t(area)] = engine::refined_area(residuals, area);
            refined[std::size_t(area)] = &refined_areas[std::size_t(area)];
        }
    }
    const std::filesystem::path dem_path =
        o.dem.empty() ? data_dir / raster::shipped_elevation_file : std::filesystem::path(o.dem);
    const raster::elevation_raster dem(dem_path);
    // The grid covers the box of the area states at o.step degrees, and altitudes is then read
    // over that grid.
    const engine::grid_geometry grid = dem.grid_over(engine::area_states_box(map), o.step);
    const raster::elevation_raster::reader altitudes = dem.read_cells(grid);
    const std::vector<band> bands = bands_of(o);
    std::vector<std::string> names;
    for (const band& b : bands) names.push_back(band_name(b));

    // GDAL seeks in the file it writes: a device or a pipe named by --saida is refused, never
    // opened nor replaced.
    std::vector<std::pair<std::string, std::string>> metadata{
        {"TIFFTAG_IMAGEDESCRIPTION",
         "Ruzerur 2.0: temperatura do ar estimada (graus Celsius), media mensal das maximas, medias e minimas"},
        {"TIFFTAG_SOFTWARE", "ruzerur-cli grade"},
        {"ESTIMATIVA", o.refined ? "refinada" : "superficie"},
        {"ELEVACAO", dem.description()}};
    // The AQUECIMENTO metadata is written only for a warming scenario other than today's climate.
    if (!o.warming.today()) metadata.emplace_back("AQUECIMENTO", engine::warming_number(o.warming));
    raster::geotiff_writer out(o.output, engine::output_rule::chosen_in_window, grid, names, metadata, compression);
    const engine::state_rows rows(map);
    std::vector<float> values;
    long long land = 0;
    // Walks the grid in tiles of geotiff_tile cells. At the right and bottom edges the width and
    // height are clamped: with 1000 rows and a tile of 256, the last row of tiles is 1000 - 768 =
    // 232 cells high.
    for (int row = 0; row < grid.rows; row += raster::geotiff_tile) {
        const int height = std::min(raster::geotiff_tile, grid.rows - row);
        for (int column = 0; column < grid.columns; column += raster::geotiff_tile) {
            const int width = std::min(raster::geotiff_tile, grid.columns - column);
            const engine::grid_cells cells =
                raster::read_grid_cells(altitudes, rows, map, grid.window(column, row, width, height));
            const std::size_t size = cells.geometry.cells();
            // values is laid out band by band: band b fills [b*size, (b+1)*size). It is reused
            // across tiles and resized to each tile's cell count.
            values.resize(size * bands.size());
            std::optional<engine::grid_refinement> refinement;
            // The refinement is built per tile, from that tile's cells, and only for the refined
            // estimate. Otherwise estimate_layer gets nullptr.
            if (o.refined) refinement.emplace(cells, refined);
            for (std::size_t b = 0; b < bands.size(); ++b)
                engine::estimate_layer(cells, models, bands[b].kind, bands[b].month,
                                       std::span(values).subspan(b * size, size), refinement ? &*refinement : nullptr,
                                       o.warming);
            // Counts the land cells, those whose area is nonzero, across all tiles.
            land += std::count_if(cells.area.begin(), cells.area.end(), [](std::uint8_t a) { return a != 0; });
            out.write(column, row, width, height, values);
        }
        // Flushed once per row of tiles, after all the tiles of that row are written.
        out.flush();
    }
    // A raster with no land cell fails before commit, so no output file is committed.
    if (land == 0)
        throw input_error(dem_path.string() +
                          ": nenhuma célula do raster fica em terra dos nove estados com altitude conhecida");
    // Reached only after every tile is written and at least one land cell was found.
    out.commit();
}

} // namespace

void run_grid(const options& o, const std::filesystem::path& data_dir)
{
    // Turns raster_error into input_error, so that main reports it and exits with the bad-input
    // status.
    try {
        write_grid(o, data_dir);
    } catch (const raster::raster_error& e) {
        throw input_error(e.what());
    }
}

} // namespace cli
