// geotiff.cpp: a grid of estimates written as a GeoTIFF through GDAL, whole or not at all.
#include "raster/geotiff.h"

#include <cmath>

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include "engine/files/output_file.h"
#include "raster/gdal_support.h"

namespace raster {

namespace {

// Maps each compression to the value GDAL's GTiff driver takes for its COMPRESS option and lists
// among that option's values; the return after the switch covers a value outside the three
// enumerators.
const char* gtiff_name(geotiff_compression compression)
{
    switch (compression) {
    case geotiff_compression::zstd:
        return "ZSTD";
    case geotiff_compression::deflate:
        return "DEFLATE";
    case geotiff_compression::none:
        return "NONE";
    }
    return "NONE";
}

} // namespace

bool listed_in(std::string_view creation_option_list, geotiff_compression compression)
{
    // A driver whose list has no COMPRESS option writes only uncompressed files, so only none
    // counts as listed then.
    const std::size_t option = creation_option_list.find("name='COMPRESS'");
    if (option == std::string_view::npos) return compression == geotiff_compression::none;
    // The search is kept between the option's name and its closing tag, so a "ZSTD" among another
    // option's values is not taken; if no closing tag follows, find gives npos and substr keeps
    // the rest of the text.
    const std::string_view values =
        creation_option_list.substr(option, creation_option_list.find("</Option>", option) - option);
    // Each value sits between the tags of a value element, so looking for ">ZSTD<" matches the
    // whole value and not one that merely contains it.
    return values.find(std::string(">") + gtiff_name(compression) + "<") != std::string_view::npos;
}

bool geotiff_writes(geotiff_compression compression)
{
    // The drivers must be registered before the manager can find GTiff.
    start_gdal();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    const char* list = driver ? driver->GetMetadataItem(GDAL_DMD_CREATIONOPTIONLIST) : nullptr;
    // Without the driver the answer is false for every compression; uncompressed then needs
    // nothing more, the others must also be listed.
    return driver && (compression == geotiff_compression::none || (list && listed_in(list, compression)));
}

geotiff_compression default_geotiff_compression()
{
    // Static, so the driver is asked once per process, on the first call, and every later call
    // returns that answer.
    static const geotiff_compression usual =
        geotiff_writes(geotiff_compression::zstd) ? geotiff_compression::zstd : geotiff_compression::deflate;
    return usual;
}

std::vector<std::string> geotiff_creation_options(geotiff_compression compression)
{
    // BIGTIFF=IF_SAFER lets GDAL choose BigTIFF when the file might pass the 4 GiB that a classic
    // TIFF can address; INTERLEAVE=BAND keeps each band's tiles apart.
    std::vector<std::string> options{"TILED=YES", "BLOCKXSIZE=" + std::to_string(geotiff_tile),
                                     "BLOCKYSIZE=" + std::to_string(geotiff_tile), "INTERLEAVE=BAND",
                                     "BIGTIFF=IF_SAFER", std::string("COMPRESS=") + gtiff_name(compression)};
    // The float predictor makes the smooth fields of temperature compress to a seventh. The
    // fastest level of each: DEFLATE's costs 13 % more bytes than its default and 45 % less time.
    // The blocks of a row of tiles are compressed on every core the process may use, while the
    // next row is estimated.
    switch (compression) {
    case geotiff_compression::zstd:
        options.insert(options.end(), {"ZSTD_LEVEL=1", "PREDICTOR=3", "NUM_THREADS=ALL_CPUS"});
        break;
    case geotiff_compression::deflate:
        options.insert(options.end(), {"ZLEVEL=1", "PREDICTOR=3", "NUM_THREADS=ALL_CPUS"});
        break;
    // Uncompressed gets no predictor and no threads: both only serve a codec.
    case geotiff_compression::none:
        break;
    }
    return options;
}

// What a writer shares between its calls: the target for messages, the output file that gives the
// temporary path and puts it in place, the open dataset, and the band count used to check each
// window.
struct geotiff_writer::parts
{
    std::filesystem::path target;
    std::unique_ptr<engine::output_file> out; ///< empty once put in place or given up
    GDALDatasetUniquePtr file;
    int bands = 0;

    // The dataset is closed first, so GDAL no longer writes to the temporary file when the output
    // file is let go.
    void discard() noexcept
    {
        file.reset();
        out.reset();
    }
    // Discards before throwing, so a failed call leaves no open dataset behind; the message reads
    // "target: what (mensagem do GDAL: "...")" when GDAL told why.
    [[noreturn]] void fail(const std::string& what, const std::string& why)
    {
        discard();
        throw raster_error(target.string() + ": " + what + (why.empty() ? "" : " (" + why + ")"));
    }
};

geotiff_writer::geotiff_writer(const std::filesystem::path& target, engine::output_rule rule,
                               const engine::grid_geometry& grid, const std::vector<std::string>& band_names,
                               const std::vector<std::pair<std::string, std::string>>& metadata,
                               geotiff_compression compression)
    : m(std::make_unique<parts>())
{
    start_gdal();
    m->target = target;
    m->bands = static_cast<int>(band_names.size());
    // Nothing at all is made for a grid without a band or without cells.
    if (m->bands == 0 || grid.columns < 1 || grid.rows < 1) m->fail("nada a gravar", "");
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    if (!driver) m->fail("o GDAL desta instalação não grava GeoTIFF", "");
    // Checked before the output file exists, so a compression this GDAL cannot write leaves
    // nothing behind.
    if (!geotiff_writes(compression))
        m->fail(std::string("o GDAL desta instalação não grava GeoTIFF com compressão ") + gtiff_name(compression), "");
    // The program's one way to write a file, GDAL writing its temporary file by name.
    m->out = std::make_unique<engine::output_file>(target, rule);
    const std::filesystem::path temporary = m->out->path_for_another_writer();

    // Catches GDAL's messages for the rest of the constructor; each fail below gives the first
    // failure reported.
    gdal_messages messages;
    const std::vector<std::string> texts = geotiff_creation_options(compression);
    std::vector<const char*> options;
    // GDAL takes the options as a null-terminated array of C strings; these point into texts,
    // which outlives Create.
    for (const std::string& text : texts) options.push_back(text.c_str());
    options.push_back(nullptr);
    m->file.reset(driver->Create(temporary.c_str(), grid.columns, grid.rows, m->bands, GDT_Float32,
                                 const_cast<char**>(options.data())));
    if (!m->file) m->fail("não foi possível criar o GeoTIFF", messages.failure());
    // The origin is the grid's north-west corner and the row step is negative because rows run
    // from north to south: with step_y 0.01, each row lies 0.01° south of the one before.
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
    // The metadata and band settings are not checked one by one; any failure GDAL reported in them
    // stops the writer here.
    if (messages.failed()) m->fail("não foi possível preparar o GeoTIFF", messages.failure());
}

geotiff_writer::~geotiff_writer()
{
    // Without a commit, this closes the dataset and lets the output file go; after a commit or a
    // failure both are already empty.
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
    // The window must hold every band: 256 × 256 cells in 3 bands need 196608 values. The product
    // is taken in size_t, so large windows do not overflow int.
    if (values.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) *
                             static_cast<std::size_t>(m->bands))
        m->fail("janela de escrita inválida", "");
    for (float& v : values)
        if (std::isnan(v)) v = geotiff_no_data;
    gdal_messages messages;
    // With no band map GDAL writes bands 1..bands in order, and with zero spacings it takes values
    // packed: cell after cell, row after row, band after band.
    if (m->file->RasterIO(GF_Write, column, row, columns, rows, values.data(), columns, rows, GDT_Float32, m->bands,
                          nullptr, 0, 0, 0) != CE_None ||
        messages.failed())
        m->fail("não foi possível gravar o GeoTIFF", messages.failure());
}

void geotiff_writer::flush()
{
    if (!m->file) m->fail("o arquivo já foi fechado", "");
    gdal_messages messages;
    // The return value is not read: only GDAL's messages tell whether the blocks were written.
    m->file->FlushCache(false);
    if (messages.failed()) m->fail("não foi possível gravar o GeoTIFF", messages.failure());
}

void geotiff_writer::commit()
{
    if (!m->file) m->fail("o arquivo já foi fechado", "");
    {
        // GDAL 3.6 closes without telling whether the last blocks were written: its messages do.
        gdal_messages messages;
        // The messages' scope ends here, before the output file's own commit, which reports
        // through its own errors.
        m->file.reset();
        if (messages.failed()) m->fail("não foi possível gravar o GeoTIFF", messages.failure());
    }
    m->out->commit(); // flushed to the disk and put in place of the target
    // Both pointers are now empty, so the destructor's discard does nothing and every later call
    // is refused.
    m->out.reset();
}

} // namespace raster
