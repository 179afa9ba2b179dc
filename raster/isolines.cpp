// isolines.cpp: isolines through GDAL's contour generator, from a raster held in memory into a
// layer held in memory.
#include "raster/isolines.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include <gdal_alg.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "raster/gdal_support.h"

namespace raster {

namespace {

// A value no temperature takes, standing for the cells without one (the generator takes no NaN).
constexpr float no_value = -1e30f;

// Copies the points in degrees, as the raster's geotransform gives them; a line of fewer than two
// points is dropped.
void add_line(std::vector<isoline>& lines, double level, const OGRLineString& line)
{
    isoline out;
    out.level = level;
    out.points.reserve(static_cast<std::size_t>(line.getNumPoints()));
    for (int i = 0; i < line.getNumPoints(); ++i) out.points.push_back({line.getX(i), line.getY(i)});
    if (out.points.size() >= 2) lines.push_back(std::move(out));
}

} // namespace

std::vector<isoline> trace_isolines(const engine::grid_geometry& grid, std::span<const float> values, double interval,
                                    double base)
{
    // NaN fails the comparison, so it is refused like zero and negative intervals; an infinite
    // interval is refused too.
    if (!(interval > 0) || !std::isfinite(interval)) throw raster_error("intervalo das isolinhas inválido");
    if (values.size() != grid.cells()) throw raster_error("isolinhas: a grade e os valores não combinam");
    start_gdal();
    gdal_messages messages;
    GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
    GDALDriver* vectors = GetGDALDriverManager()->GetDriverByName("Memory");
    if (!memory || !vectors) throw raster_error("o GDAL desta instalação não tem os formatos em memória");
    GDALDatasetUniquePtr raster(memory->Create("", grid.columns, grid.rows, 1, GDT_Float32, nullptr));
    if (!raster) throw raster_error("isolinhas: " + messages.failure());
    // The same geotransform as the GeoTIFF, so the generator gives its points in longitude and
    // latitude.
    double transform[6] = {grid.west_edge(), grid.step_x, 0, grid.north_edge(), 0, -grid.step_y};
    raster->SetGeoTransform(transform);
    std::vector<float> copy(values.begin(), values.end());
    for (float& v : copy)
        if (std::isnan(v)) v = no_value;
    GDALRasterBand* band = raster->GetRasterBand(1);
    if (band->RasterIO(GF_Write, 0, 0, grid.columns, grid.rows, copy.data(), grid.columns, grid.rows, GDT_Float32, 0,
                       0) != CE_None)
        throw raster_error("isolinhas: " + messages.failure());

    GDALDatasetUniquePtr layers(vectors->Create("", 0, 0, 0, GDT_Unknown, nullptr));
    OGRLayer* layer = layers ? layers->CreateLayer("isolinhas", nullptr, wkbLineString, nullptr) : nullptr;
    if (!layer) throw raster_error("isolinhas: " + messages.failure());
    // ID_FIELD=0 and ELEV_FIELD=1 below name fields by index, so id must be created before level.
    OGRFieldDefn id("id", OFTInteger), level("nivel", OFTReal);
    layer->CreateField(&id);
    layer->CreateField(&level);

    char interval_option[64], base_option[64], no_data_option[64];
    std::snprintf(interval_option, sizeof interval_option, "LEVEL_INTERVAL=%.17g", interval);
    std::snprintf(base_option, sizeof base_option, "LEVEL_BASE=%.17g", base);
    // %.17g writes a double that reads back exactly; the NODATA value makes the generator skip
    // cells equal to no_value. With interval 2 and base 1, the levels are …, −1, 1, 3, ….
    std::snprintf(no_data_option, sizeof no_data_option, "NODATA=%.19g", static_cast<double>(no_value));
    const char* options[] = {interval_option, base_option, "ID_FIELD=0", "ELEV_FIELD=1", no_data_option, nullptr};
    if (GDALContourGenerateEx(band, OGRLayer::ToHandle(layer), options, nullptr, nullptr) != CE_None)
        throw raster_error("isolinhas: " + messages.failure());

    std::vector<isoline> lines;
    layer->ResetReading();
    // Each feature is freed when the pointer moves on; the loop ends when the layer gives no more.
    for (OGRFeatureUniquePtr feature(layer->GetNextFeature()); feature; feature.reset(layer->GetNextFeature())) {
        const double value = feature->GetFieldAsDouble(1);
        const OGRGeometry* geometry = feature->GetGeometryRef();
        if (!geometry) continue;
        // A feature may hold one line or several: each part becomes its own isoline at the same
        // level, and other geometries are skipped.
        if (const auto* line = dynamic_cast<const OGRLineString*>(geometry)) {
            add_line(lines, value, *line);
        } else if (const auto* many = dynamic_cast<const OGRMultiLineString*>(geometry)) {
            for (const OGRLineString* part : *many) add_line(lines, value, *part);
        }
    }
    return lines;
}

} // namespace raster
