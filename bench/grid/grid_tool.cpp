// grid_tool.cpp: the parts of a grade run measured one by one, for measure_grid.py.
//
//   grid_tool estimate DATA_DIR STEP    the 36 estimates of every land cell of the Northeast on
//                                       cells of STEP degrees over the shipped elevation grid, on one
//                                       core: prints cells, values and seconds (processor time)
//   grid_tool places DATA_DIR STEP OUT  the same cells as a CSV table of places (lon, lat, alt),
//                                       for ruzerur-cli pontos
//   grid_tool floor GRADE.tif OUT.tif [COMPRESSION]
//                                       GDAL's own copy to a GeoTIFF of the raster grade wrote, from
//                                       memory, with grade's creation options for that compression
//                                       (zstd, deflate, nenhuma; default grade's): prints seconds
//                                       (wall, processor)
#include <chrono>
#include <cstdio>
#include <stdexcept>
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

raster::geotiff_compression compression_named(const std::string& name)
{
    if (name == "zstd") return raster::geotiff_compression::zstd;
    if (name == "deflate") return raster::geotiff_compression::deflate;
    if (name == "nenhuma") return raster::geotiff_compression::none;
    throw std::invalid_argument("compression " + name);
}

int write_floor(const char* grade, const char* out_path, raster::geotiff_compression compression)
{
    raster::start_gdal();
    GDALDatasetUniquePtr in(GDALDataset::Open(grade, GDAL_OF_RASTER | GDAL_OF_READONLY));
    if (!in) return 1;
    // Every band in memory first (GDAL's MEM driver), so only the writing is timed.
    const int columns = in->GetRasterXSize(), rows = in->GetRasterYSize(), bands = in->GetRasterCount();
    GDALDatasetUniquePtr memory(
        GetGDALDriverManager()->GetDriverByName("MEM")->Create("", columns, rows, bands, GDT_Float32, nullptr));
    if (!memory) return 1;
    std::vector<float> band(std::size_t(columns) * std::size_t(rows));
    double gt[6];
    in->GetGeoTransform(gt);
    memory->SetGeoTransform(gt);
    memory->SetSpatialRef(in->GetSpatialRef());
    for (int b = 1; b <= bands; ++b) {
        GDALRasterBand* from = in->GetRasterBand(b);
        GDALRasterBand* to = memory->GetRasterBand(b);
        if (from->RasterIO(GF_Read, 0, 0, columns, rows, band.data(), columns, rows, GDT_Float32, 0, 0) != CE_None ||
            to->RasterIO(GF_Write, 0, 0, columns, rows, band.data(), columns, rows, GDT_Float32, 0, 0) != CE_None)
            return 1;
        to->SetDescription(from->GetDescription());
        to->SetNoDataValue(raster::geotiff_no_data);
    }
    band = {};
    in.reset();
    // GDAL's own copy of it to a GeoTIFF with the options of the program's writer, as
    // gdal_translate -co ... makes it.
    const std::vector<std::string> texts = raster::geotiff_creation_options(compression);
    std::vector<const char*> options;
    for (const std::string& text : texts) options.push_back(text.c_str());
    options.push_back(nullptr);
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = cpu_seconds();
    GDALDatasetUniquePtr out(GetGDALDriverManager()->GetDriverByName("GTiff")->CreateCopy(
        out_path, memory.get(), false, const_cast<char**>(options.data()), nullptr, nullptr));
    if (!out) return 1;
    out.reset();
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
        if (mode == "floor" && (argc == 4 || argc == 5))
            return write_floor(argv[2], argv[3], argc == 5 ? compression_named(argv[4]) : raster::default_geotiff_compression());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grid_tool: %s\n", e.what());
        return 1;
    }
    std::fputs("usage: grid_tool estimate DATA STEP | places DATA STEP OUT.csv | floor GRADE.tif OUT.tif [zstd|deflate|nenhuma]\n", stderr);
    return 2;
}
