// elevation.cpp: an elevation raster read through GDAL in longitude and latitude.
#include "raster/elevation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include <gdal_priv.h>
#include <gdal_utils.h>
#include <ogr_spatialref.h>

#include "raster/gdal_support.h"

namespace raster {

namespace {

std::string number_text(double value, int decimals)
{
    // The messages and the warper's -te bounds all use this fixed-decimal form, so bounds keep 12
    // decimals rather than the shortest text.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A cell size in degrees as people write it: 0.0833° (5'), 0.000833° (3").
std::string degrees_text(double degrees)
{
    // Two digits past the first significant one: 0.0833 gives ceil(1.08)+2 = 4 decimals,
    // "0.0833°"; 0.000833 gives ceil(3.08)+2 = 6, "0.000833°"; 1.0 gives 2, "1.00°".
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(degrees))) + 2, 2, 8);
    return number_text(degrees, decimals) + "°";
}

bool same_as_wgs84(const OGRSpatialReference& srs)
{
    // Compared ignoring axis order, so a WGS 84 raster that declares latitude first is still taken
    // with its geotransform as longitude and latitude.
    OGRSpatialReference wgs84;
    wgs84.importFromEPSG(4326);
    const char* options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", "CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS",
                             nullptr};
    return srs.IsSame(&wgs84, options);
}

// The cells of a dataset with a north-up geotransform and no rotation.
engine::grid_geometry grid_of(const double gt[6], int columns, int rows)
{
    // Fields are west, north, step_x, step_y, columns, rows; step_y is made positive from the
    // north-up transform's negative gt[5], e.g. gt {-48, 0.01, 0, -1, 0, -0.01} gives west -48,
    // north -1, steps 0.01.
    return {gt[0], gt[3], gt[1], -gt[5], columns, rows};
}

// Whether grid is made of cells of own (same size, on its cell edges).
bool same_cells(const engine::grid_geometry& grid, const engine::grid_geometry& own, int& column, int& row)
{
    // A relative tolerance, so steps as small as 0.0001° still compare by their digits, not by an
    // absolute margin.
    const auto close = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b)); };
    if (!close(grid.step_x, own.step_x) || !close(grid.step_y, own.step_y)) return false;
    // The grid's west and north edges counted in own's cells: own.west -48, step 0.01, grid west
    // edge -47.5 gives x = 50, which must be whole within 1e-6.
    const double x = (grid.west_edge() - own.west) / own.step_x, y = (own.north - grid.north_edge()) / own.step_y;
    if (std::abs(x - std::round(x)) > 1e-6 || std::abs(y - std::round(y)) > 1e-6) return false;
    column = static_cast<int>(std::round(x));
    row = static_cast<int>(std::round(y));
    // The window must also lie wholly inside own; when the cells match but overhang, the caller
    // resamples instead.
    return column >= 0 && row >= 0 && column + grid.columns <= own.columns && row + grid.rows <= own.rows;
}

// GDAL's warper into a virtual raster (nothing is written): dataset, options as on gdalwarp's
// command line.
GDALDatasetUniquePtr warp(GDALDataset* source, const std::vector<std::string>& arguments, const std::string& name)
{
    std::vector<char*> argv;
    // GDAL takes char**, so the pointers reach into arguments, which must outlive the call; the
    // null entry ends the list.
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    GDALWarpAppOptions* options = GDALWarpAppOptionsNew(argv.data(), nullptr);
    if (!options) throw raster_error(name + ": não foi possível preparar a leitura do raster");
    // Collects what GDAL reports during the warp, so its own words can be added to the error text.
    gdal_messages messages;
    GDALDatasetH sources[] = {GDALDataset::ToHandle(source)};
    int usage_error = FALSE;
    // An empty destination name with "-of VRT" keeps the result in memory; the warped dataset
    // reads from source, so source must stay open as long as it does.
    GDALDatasetH warped = GDALWarp("", nullptr, 1, sources, options, &usage_error);
    // Freed before the check, so the options do not leak when the warp fails.
    GDALWarpAppOptionsFree(options);
    if (!warped)
        throw raster_error(name + ": não foi possível converter o raster para longitude e latitude" + messages.told());
    return GDALDatasetUniquePtr(GDALDataset::FromHandle(warped));
}

std::string file_name(const std::filesystem::path& path)
{
    return path.filename().string();
}

} // namespace

// source stays open even when own is set, because own and every resampling in read_cells read from
// it; when own is empty, read_cells uses source directly.
struct elevation_raster::parts
{
    std::filesystem::path path;
    GDALDatasetUniquePtr source;
    GDALDatasetUniquePtr own;      ///< the source, or a virtual raster of it in longitude and latitude
    bool assumed_degrees = false;  ///< no coordinate system said: taken as longitude and latitude
    bool reprojected = false;      ///< read through GDAL's warper
    std::string system;            ///< the coordinate system's name
    engine::grid_geometry grid;
};

struct elevation_raster::reader::parts
{
    std::string name;
    GDALDatasetUniquePtr warped; ///< empty when the cells are the raster's own
    GDALRasterBand* band = nullptr;
    // Added to the positions read() is given, turning them into cell indices of the dataset the
    // band belongs to.
    int column0 = 0, row0 = 0;
    bool has_no_data = false;
    float no_data = 0;
};

// Opens the raster, finds its georeferencing and settles how cells will be read: directly through
// the file's own north-up geotransform when it is in WGS 84 or plainly in degrees, or else through
// a virtual raster warped to longitude and latitude.
elevation_raster::elevation_raster(const std::filesystem::path& path) : m(std::make_unique<parts>())
{
    start_gdal();
    m->path = path;
    const std::string name = file_name(path);
    std::error_code ec;
    // With an error_code these do not throw; a path that cannot be examined is reported as not
    // found.
    if (!std::filesystem::exists(path, ec)) throw raster_error(path.string() + ": arquivo não encontrado");
    if (!std::filesystem::is_regular_file(path, ec))
        throw raster_error(path.string() + ": não é um arquivo comum");
    gdal_messages messages;
    m->source.reset(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    // A driver took the file and then refused it (a .bil shorter than its .hdr says): GDAL's words
    // tell what it found wrong.
    if (!m->source && messages.failed() && messages.failure_number() != CPLE_OpenFailed)
        throw raster_error(path.string() + ": não foi possível abrir o raster; o arquivo pode estar incompleto " +
                           "(cortado numa cópia ou num download) ou danificado" + messages.told());
    // A file that opened with no band is refused like one no driver took.
    if (!m->source || m->source->GetRasterCount() < 1)
        throw raster_error(path.string() +
                           ": não é um raster de elevação que o programa saiba ler (GeoTIFF, .bil com .hdr, "
                           "ou outro formato do GDAL)");
    GDALDataset& ds = *m->source;
    // Filled in so that gt is never left undefined; north_up below is false whenever there is no
    // transform.
    double gt[6] = {0, 1, 0, 0, 0, 1};
    const bool has_transform = ds.GetGeoTransform(gt) == CE_None;
    const int gcps = ds.GetGCPCount();
    if (!has_transform && gcps == 0)
        throw raster_error(path.string() +
                           ": o raster não tem georreferência (não diz onde fica cada célula); georreferencie-o "
                           "num SIG e salve-o como GeoTIFF");
    // Rasters georeferenced only by control points carry their system on the points, not on the
    // dataset.
    const OGRSpatialReference* srs = has_transform ? ds.GetSpatialRef() : ds.GetGCPSpatialRef();
    const int columns = ds.GetRasterXSize(), rows = ds.GetRasterYSize();
    // No rotation or shear, columns going east and rows going south; anything else has to be
    // warped.
    const bool north_up = has_transform && gt[2] == 0 && gt[4] == 0 && gt[1] > 0 && gt[5] < 0;
    if (!srs || srs->IsEmpty()) {
        // A raster that names no system (a .bil without .prj) but whose corners are degrees.
        const bool in_degrees = north_up && gt[0] >= -180.5 && gt[0] + columns * gt[1] <= 180.5 &&
                                gt[3] <= 90.5 && gt[3] + rows * gt[5] >= -90.5;
        if (!in_degrees)
            throw raster_error(path.string() +
                               ": o raster não diz em que sistema de coordenadas está; salve-o num SIG com o "
                               "sistema (por exemplo EPSG:4326) e tente de novo");
        m->assumed_degrees = true;
        m->system = "longitude e latitude (sistema não declarado, tomado como WGS 84)";
    } else {
        m->system = srs->GetName() ? srs->GetName() : "";
        // Gives names such as "WGS 84 (EPSG:4326)" when the system carries an authority code.
        if (const char* code = srs->GetAuthorityCode(nullptr); code && srs->GetAuthorityName(nullptr))
            m->system += std::string(" (") + srs->GetAuthorityName(nullptr) + ":" + code + ")";
    }
    // Because assumed_degrees is tested first, same_as_wgs84 is reached only when srs is not null.
    if (north_up && (m->assumed_degrees || same_as_wgs84(*srs))) {
        m->grid = grid_of(gt, columns, rows);
        return;
    }
    // Another system, a rotated grid or control points: GDAL's warper gives the raster in
    // longitude and latitude, at the cell size it finds fitting.
    std::vector<std::string> arguments{"-of", "VRT", "-t_srs", "EPSG:4326", "-r", "bilinear"};
    // The dataset declares no system, so the warper is told the one assumed above.
    if (m->assumed_degrees) arguments.insert(arguments.end(), {"-s_srs", "EPSG:4326"});
    m->own = warp(m->source.get(), arguments, path.string());
    m->reprojected = true;
    double own_gt[6];
    // The warper picks the output cell size, and the grid is read back from the virtual raster's
    // transform.
    if (m->own->GetGeoTransform(own_gt) != CE_None)
        throw raster_error(path.string() + ": não foi possível converter o raster para longitude e latitude");
    m->grid = grid_of(own_gt, m->own->GetRasterXSize(), m->own->GetRasterYSize());
}

elevation_raster::~elevation_raster() = default;

const std::filesystem::path& elevation_raster::path() const
{
    return m->path;
}

const engine::grid_geometry& elevation_raster::grid() const
{
    return m->grid;
}

std::string elevation_raster::description() const
{
    const engine::grid_geometry& g = m->grid;
    std::string text = file_name(m->path) + ": " + std::to_string(g.columns) + " × " + std::to_string(g.rows) +
                       " células de " + degrees_text(g.step_x);
    // A second size is shown only when the cells are not square beyond a relative 1e-9.
    if (std::abs(g.step_y - g.step_x) > 1e-9 * g.step_x) text += " × " + degrees_text(g.step_y);
    text += ", " + m->system;
    if (m->reprojected) text += ", convertido para longitude e latitude";
    return text;
}

engine::grid_geometry elevation_raster::grid_over(const engine::geo_box& box, std::optional<double> step) const
{
    const engine::grid_geometry& g = m->grid;
    // The part of the raster inside the box; the negated test below also rejects it when either
    // side is NaN.
    const double west = std::max(g.west, box.west), east = std::min(g.east_edge(), box.east);
    const double north = std::min(g.north, box.north), south = std::max(g.south_edge(), box.south);
    if (!(east > west && north > south))
        throw raster_error(m->path.string() + ": o raster fica fora do Nordeste (cobre longitudes " +
                           number_text(g.west, 2) + " a " + number_text(g.east_edge(), 2) + " e latitudes " +
                           number_text(g.south_edge(), 2) + " a " + number_text(g.north, 2) +
                           "; os nove estados ficam entre " + number_text(box.west, 2) + " e " +
                           number_text(box.east, 2) + " de longitude e " + number_text(box.south, 2) + " e " +
                           number_text(box.north, 2) + " de latitude)");
    if (!step) {
        const auto clamp_to = [](double v, int limit) { return std::clamp(v, 0.0, static_cast<double>(limit)); };
        // floor on the start and ceil on the end keep partly covered cells, clamped to the raster:
        // west -47.995 over a raster from -48 at 0.01 gives floor(0.5) = 0.
        const int c0 = static_cast<int>(clamp_to(std::floor((west - g.west) / g.step_x), g.columns));
        const int c1 = static_cast<int>(clamp_to(std::ceil((east - g.west) / g.step_x), g.columns));
        const int r0 = static_cast<int>(clamp_to(std::floor((g.north - north) / g.step_y), g.rows));
        const int r1 = static_cast<int>(clamp_to(std::ceil((g.north - south) / g.step_y), g.rows));
        // Multiplied as doubles so a count over the int range cannot wrap before the comparison.
        if (double(c1 - c0) * double(r1 - r0) > max_grid_cells) {
            // The step that keeps the same part of the Northeast within the limit, rounded up to one
            // significant digit.
            const double fitting = std::sqrt((east - west) * (north - south) / max_grid_cells);
            const double unit = std::pow(10.0, std::floor(std::log10(fitting)));
            // Rounds up at the leading digit, e.g. 0.00237 with unit 0.001 gives 0.003; the factor
            // 1 − 1e-9 keeps a value already on such a step from being pushed to the next one.
            const double suggested = std::ceil(fitting / unit * (1 - 1e-9)) * unit;
            throw raster_error(m->path.string() + ": o raster tem " + std::to_string(c1 - c0) + " × " +
                               std::to_string(r1 - r0) + " células sobre o Nordeste, mais de 2 bilhões; dê " +
                               "células maiores com --passo (por exemplo --passo " +
                               number_text(suggested, std::max(0, static_cast<int>(-std::log10(unit)))) + ")");
        }
        // A grid of its own, cornered at its first cell, so that its cells' centres are computed as
        // a GIS computes them from the file written.
        return {g.west + c0 * g.step_x, g.north - r0 * g.step_y, g.step_x, g.step_y, c1 - c0, r1 - r0};
    }
    const double s = *step;
    if (!(s > 0) || !std::isfinite(s)) throw raster_error("o passo da grade deve ser um número de graus maior que zero");
    // The grid's corners fall on multiples of the step, inside the covered part: s 0.5, west -47.3
    // gives ceil(-94.6)·0.5 = -47.0, north -1.2 gives floor(-2.4)·0.5 = -1.5; the 1e-9 keeps a
    // bound already on a multiple.
    const double first_west = std::ceil(west / s - 1e-9) * s, first_north = std::floor(north / s + 1e-9) * s;
    // Only whole steps are counted: east -45.1 from -47.0 gives floor(3.8) = 3 columns.
    const double columns = std::floor((east - first_west) / s + 1e-9), rows = std::floor((first_north - south) / s + 1e-9);
    if (columns < 1 || rows < 1)
        throw raster_error("o passo de " + degrees_text(s) + " é maior que a parte do Nordeste que o raster cobre");
    if (columns * rows > max_grid_cells)
        throw raster_error("o passo de " + degrees_text(s) + " daria mais de 2 bilhões de células; use um passo maior");
    return {first_west, first_north, s, s, static_cast<int>(columns), static_cast<int>(rows)};
}

elevation_raster::reader::reader(std::unique_ptr<parts> p) : m(std::move(p)) {}

elevation_raster::reader::~reader() = default;

elevation_raster::reader elevation_raster::read_cells(const engine::grid_geometry& grid) const
{
    auto r = std::make_unique<reader::parts>();
    r->name = m->path.string();
    GDALDataset* own = m->own ? m->own.get() : m->source.get();
    // On success same_cells has already set column0 and row0 to the window's place in the raster's
    // cells.
    if (!same_cells(grid, m->grid, r->column0, r->row0)) {
        // Cells of another size or place: the warper resamples the raster to them.
        const bool smaller = grid.step_x < m->grid.step_x;
        std::vector<std::string> arguments{"-of",        "VRT",
                                           "-t_srs",     "EPSG:4326",
                                           "-te",        number_text(grid.west_edge(), 12),
                                           number_text(grid.south_edge(), 12), number_text(grid.east_edge(), 12),
                                           number_text(grid.north_edge(), 12), "-ts",
                                           std::to_string(grid.columns), std::to_string(grid.rows),
                                           "-r",         smaller ? "bilinear" : "average",
                                           "-ot",        "Float32",
                                           "-dstnodata", "nan"};
        if (m->assumed_degrees) arguments.insert(arguments.end(), {"-s_srs", "EPSG:4326"});
        r->warped = warp(m->source.get(), arguments, r->name);
        own = r->warped.get();
        // The warped raster begins at grid's own corner, so no offset is left.
        r->column0 = r->row0 = 0;
    }
    // read() is given cells of the grid grid is a window of.
    r->column0 -= grid.first_column;
    r->row0 -= grid.first_row;
    r->band = own->GetRasterBand(1);
    int has_no_data = FALSE;
    const double no_data = r->band->GetNoDataValue(&has_no_data);
    // A NaN no-data value is left out, since no float compares equal to NaN; such cells are NaN
    // already.
    r->has_no_data = has_no_data && !std::isnan(no_data);
    r->no_data = static_cast<float>(no_data); // compared as the floats read
    return reader(std::move(r));
}

const std::string& elevation_raster::reader::name() const
{
    return m->name;
}

void elevation_raster::reader::read(int column, int row, int columns, int rows, std::span<float> out) const
{
    // out must hold exactly the window, row after row, since RasterIO writes it with no spacing
    // between rows.
    if (out.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
        throw raster_error(m->name + ": janela de leitura inválida");
    gdal_messages messages;
    if (m->band->RasterIO(GF_Read, m->column0 + column, m->row0 + row, columns, rows, out.data(), columns, rows,
                          GDT_Float32, 0, 0) != CE_None) {
        // The warper takes every cell of the raster under a cell of the grid at once.
        if (m->warped && messages.failure_number() == CPLE_OutOfMemory)
            throw raster_error(m->name + ": faltou memória para ler as altitudes do raster: ele tem células demais " +
                               "sob cada célula da grade; use um --passo menor ou um raster de células maiores" +
                               messages.told());
        throw raster_error(m->name + ": não foi possível ler as altitudes do raster; o arquivo pode estar incompleto " +
                           "(cortado numa cópia ou num download) ou danificado" + messages.told());
    }
    // Cells equal to the declared no-data value become NaN, the one mark of a missing altitude
    // downstream.
    if (m->has_no_data)
        for (float& v : out)
            if (v == m->no_data) v = std::numeric_limits<float>::quiet_NaN();
}

engine::grid_cells read_grid_cells(const elevation_raster::reader& reader, const engine::state_rows& rows,
                                   const engine::state_map& map, const engine::grid_geometry& grid)
{
    engine::grid_cells cells;
    cells.geometry = grid;
    const std::size_t n = grid.cells();
    // State and altitude are filled for every cell; area stays 0 wherever no state is found or the
    // altitude is missing.
    cells.alt.resize(n);
    cells.state.resize(n);
    cells.area.assign(n, 0);
    // The whole grid is read in a single call, as one block of columns × rows floats.
    reader.read(grid.first_column, grid.first_row, grid.columns, grid.rows, cells.alt);
    const auto columns = static_cast<std::size_t>(grid.columns);
    const auto& states = map.states();
    for (int r = 0; r < grid.rows; ++r) {
        const std::size_t first = static_cast<std::size_t>(r) * columns;
        // Fills this row's states into its slice of cells.state, where 0 stands for a cell in no
        // state.
        rows.row(grid, r, 0, std::span(cells.state).subspan(first, columns));
        for (std::size_t i = first; i < first + columns; ++i) {
            if (cells.state[i] == 0) continue;
            float& alt = cells.alt[i];
            if (std::isnan(alt)) {
                cells.state[i] = 0; // no altitude, no estimate
                continue;
            }
            // Only land cells are checked, so the sea and cells outside the states may hold any
            // value.
            if (!(alt >= lowest_ground && alt <= highest_ground)) {
                const int c = static_cast<int>(i - first);
                throw raster_error(reader.name() + ": altitude de " + number_text(alt, 0) + " m em terra, em " +
                                   number_text(grid.lon(c), 4) + ", " + number_text(grid.lat(r), 4) +
                                   ": o raster deve dar a altitude do terreno em metros, de " +
                                   number_text(lowest_ground, 0) + " a " + number_text(highest_ground, 0) +
                                   " m no Nordeste (um valor que marca falta de dados deve estar declarado como "
                                   "NoData no raster)");
            }
            // Altitudes below zero that pass the check are taken as zero.
            if (alt < 0) alt = 0;
            // State numbers are 1-based indices into map.states(); each land cell takes its
            // state's area.
            cells.area[i] = static_cast<std::uint8_t>(states[cells.state[i] - 1u].area);
        }
    }
    return cells;
}

} // namespace raster
