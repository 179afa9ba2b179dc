// geotiff.cpp: a grid of estimates written as a GeoTIFF through GDAL, whole or not at all.
#include "raster/geotiff.h"

#include <cmath>

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include "engine/files/output_file.h"
#include "raster/gdal_support.h"

namespace raster {

struct geotiff_writer::parts
{
    std::filesystem::path target;
    std::unique_ptr<engine::output_file> out; ///< empty once put in place or given up
    GDALDatasetUniquePtr file;
    int bands = 0;

    void discard() noexcept
    {
        file.reset();
        out.reset();
    }
    [[noreturn]] void fail(const std::string& what, const std::string& why)
    {
        discard();
        throw raster_error(target.string() + ": " + what + (why.empty() ? "" : " (" + why + ")"));
    }
};

geotiff_writer::geotiff_writer(const std::filesystem::path& target, engine::output_rule rule,
                               const engine::grid_geometry& grid, const std::vector<std::string>& band_names,
                               const std::vector<std::pair<std::string, std::string>>& metadata)
    : m(std::make_unique<parts>())
{
    start_gdal();
    m->target = target;
    m->bands = static_cast<int>(band_names.size());
    if (m->bands == 0 || grid.columns < 1 || grid.rows < 1) m->fail("nada a gravar", "");
    // The program's one way to write a file, GDAL writing its temporary file by name.
    m->out = std::make_unique<engine::output_file>(target, rule);
    const std::filesystem::path temporary = m->out->path_for_another_writer();

    gdal_messages messages;
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    if (!driver) m->fail("o GDAL desta instalação não grava GeoTIFF", "");
    const std::string width = "BLOCKXSIZE=" + std::to_string(geotiff_tile);
    const std::string height = "BLOCKYSIZE=" + std::to_string(geotiff_tile);
    // The float predictor makes the smooth fields of temperature compress to a seventh; the
    // fastest level of DEFLATE costs 13 % more bytes than the default and 45 % less time.
    const char* options[] = {"TILED=YES",       width.c_str(), height.c_str(),    "COMPRESS=DEFLATE", "ZLEVEL=1",
                             "PREDICTOR=3",     "INTERLEAVE=BAND", "BIGTIFF=IF_SAFER", nullptr};
    m->file.reset(
        driver->Create(temporary.c_str(), grid.columns, grid.rows, m->bands, GDT_Float32, const_cast<char**>(options)));
    if (!m->file) m->fail("não foi possível criar o GeoTIFF", messages.failure());
    double transform[6] = {grid.west_edge(), grid.step_x, 0, grid.north_edge(), 0, -grid.step_y};
    OGRSpatialReference wgs84;
    wgs84.importFromEPSG(4326);
    if (m->file->SetGeoTransform(transform) != CE_None || m->file->SetSpatialRef(&wgs84) != CE_None)
        m->fail("não foi possível georreferenciar o GeoTIFF", messages.failure());
    for (const auto& [key, value] : metadata) m->file->SetMetadataItem(key.c_str(), value.c_str());
    for (int b = 0; b < m->bands; ++b) {
        GDALRasterBand* band = m->file->GetRasterBand(b + 1);
        band->SetDescription(band_names[static_cast<std::size_t>(b)].c_str());
        band->SetNoDataValue(geotiff_no_data);
        band->SetUnitType("Celsius");
    }
    if (messages.failed()) m->fail("não foi possível preparar o GeoTIFF", messages.failure());
}

geotiff_writer::~geotiff_writer()
{
    m->discard();
}

void geotiff_writer::set_unit(int band, const std::string& unit)
{
    if (!m->file) m->fail("o arquivo já foi fechado", "");
    if (band < 1 || band > m->bands) m->fail("banda inexistente", "");
    gdal_messages messages;
    if (m->file->GetRasterBand(band)->SetUnitType(unit.c_str()) != CE_None || messages.failed())
        m->fail("não foi possível preparar o GeoTIFF", messages.failure());
}

void geotiff_writer::write(int column, int row, int columns, int rows, std::span<float> values)
{
    if (!m->file) m->fail("o arquivo já foi fechado", "");
    if (values.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) *
                             static_cast<std::size_t>(m->bands))
        m->fail("janela de escrita inválida", "");
    for (float& v : values)
        if (std::isnan(v)) v = geotiff_no_data;
    gdal_messages messages;
    if (m->file->RasterIO(GF_Write, column, row, columns, rows, values.data(), columns, rows, GDT_Float32, m->bands,
                          nullptr, 0, 0, 0) != CE_None ||
        messages.failed())
        m->fail("não foi possível gravar o GeoTIFF", messages.failure());
}

void geotiff_writer::flush()
{
    if (!m->file) m->fail("o arquivo já foi fechado", "");
    gdal_messages messages;
    m->file->FlushCache(false);
    if (messages.failed()) m->fail("não foi possível gravar o GeoTIFF", messages.failure());
}

void geotiff_writer::commit()
{
    if (!m->file) m->fail("o arquivo já foi fechado", "");
    {
        // GDAL 3.6 closes without telling whether the last blocks were written: its messages do.
        gdal_messages messages;
        m->file.reset();
        if (messages.failed()) m->fail("não foi possível gravar o GeoTIFF", messages.failure());
    }
    m->out->commit(); // flushed to the disk and put in place of the target
    m->out.reset();
}

} // namespace raster
