// grid_tool.cpp: the parts of a grade run measured one by one, for measure_grid.py.
//
//   grid_tool estimate DATA_DIR STEP    the 36 estimates of every land cell of the Northeast on
//                                       cells of STEP degrees over the shipped elevation grid, on one
//                                       core: prints cells, values and seconds (processor time)
//   grid_tool places DATA_DIR STEP OUT  the same cells as a CSV table of places (lon, lat, alt),
//                                       for ruzerur-cli pontos
//   grid_tool floor GRADE.tif OUT.tif   GDAL's own write of the raster grade wrote, with grade's
//                                       options, from memory: prints seconds (wall, processor)
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <gdal_priv.h>

#include "engine/files/output_file.h"
#include "engine/grid/grid_estimates.h"
#include "raster/elevation.h"
#include "raster/gdal_support.h"
#include "raster/geotiff.h"

namespace {

double cpu_seconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

engine::grid_cells northeast_cells(const std::filesystem::path& data, double step, const engine::state_map& map)
{
    const raster::elevation_raster dem(data / raster::shipped_elevation_file);
    const engine::grid_geometry grid = dem.grid_over(engine::area_states_box(map), step);
    return raster::read_grid_cells(dem.read_cells(grid), engine::state_rows(map), map, grid);
}

int estimate(const std::filesystem::path& data, double step)
{
    const engine::state_map map = engine::read_state_map(data / engine::state_outline_file_name);
    const engine::area_model_set models = engine::load_area_models(data);
    const engine::grid_cells cells = northeast_cells(data, step, map);
    std::size_t land = 0;
    for (std::uint8_t a : cells.area) land += a != 0;
    std::vector<float> layer(cells.geometry.cells());
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const double start = cpu_seconds();
        for (int kind = 1; kind <= 3; ++kind)
            for (int month = 1; month <= 12; ++month) engine::estimate_layer(cells, models, kind, month, layer);
        best = std::min(best, cpu_seconds() - start);
    }
    std::printf("cells %d x %d, land %zu, values %zu, seconds %.4f, values per second %.3g\n", cells.geometry.columns,
                cells.geometry.rows, land, land * 36, best, double(land * 36) / best);
    return 0;
}

int places(const std::filesystem::path& data, double step, const char* out_path)
{
    const engine::state_map map = engine::read_state_map(data / engine::state_outline_file_name);
    const engine::grid_cells cells = northeast_cells(data, step, map);
    std::string table = "lon,lat,alt\n";
    const engine::grid_geometry& g = cells.geometry;
    char row[96];
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
            const std::size_t i = std::size_t(r) * std::size_t(g.columns) + std::size_t(c);
            if (cells.area[i] == 0) continue;
            std::snprintf(row, sizeof row, "%.17g,%.17g,%.9g\n", g.lon(c), g.lat(r), double(cells.alt[i]));
            table += row;
        }
    try {
        engine::output_file out(out_path, engine::output_rule::named_on_command_line);
        out.write(table);
        out.commit();
    } catch (const engine::output_error& e) {
        std::fprintf(stderr, "grid_tool: %s\n", e.what());
        return 1;
    }
    return 0;
}

int write_floor(const char* grade, const char* out_path)
{
    raster::start_gdal();
    GDALDatasetUniquePtr in(GDALDataset::Open(grade, GDAL_OF_RASTER | GDAL_OF_READONLY));
    if (!in) return 1;
    double gt[6];
    in->GetGeoTransform(gt);
    const engine::grid_geometry g{gt[0], gt[3], gt[1], -gt[5], in->GetRasterXSize(), in->GetRasterYSize()};
    std::vector<std::string> names;
    for (int b = 1; b <= in->GetRasterCount(); ++b) names.emplace_back(in->GetRasterBand(b)->GetDescription());
    // Every band in memory first, tile by tile as grade hands them on, so only the writing is timed.
    struct tile
    {
        int column, row, columns, rows;
        std::vector<float> values;
    };
    std::vector<tile> tiles;
    for (int row = 0; row < g.rows; row += raster::geotiff_tile)
        for (int column = 0; column < g.columns; column += raster::geotiff_tile) {
            tile t{column, row, std::min(raster::geotiff_tile, g.columns - column),
                   std::min(raster::geotiff_tile, g.rows - row), {}};
            t.values.resize(std::size_t(t.columns) * std::size_t(t.rows) * names.size());
            if (in->RasterIO(GF_Read, column, row, t.columns, t.rows, t.values.data(), t.columns, t.rows, GDT_Float32,
                             int(names.size()), nullptr, 0, 0, 0) != CE_None)
                return 1;
            tiles.push_back(std::move(t));
        }
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = cpu_seconds();
    raster::geotiff_writer out(out_path, engine::output_rule::chosen_in_window, g, names);
    int row = 0;
    for (tile& t : tiles) {
        if (t.row != row) {
            out.flush();
            row = t.row;
        }
        out.write(t.column, t.row, t.columns, t.rows, t.values);
    }
    out.commit();
    std::printf("floor wall %.3f cpu %.3f\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(), cpu_seconds() - cpu);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "estimate" && argc == 4) return estimate(argv[2], std::stod(argv[3]));
        if (mode == "places" && argc == 5) return places(argv[2], std::stod(argv[3]), argv[4]);
        if (mode == "floor" && argc == 4) return write_floor(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grid_tool: %s\n", e.what());
        return 1;
    }
    std::fputs("usage: grid_tool estimate DATA STEP | places DATA STEP OUT.csv | floor GRADE.tif OUT.tif\n", stderr);
    return 2;
}
