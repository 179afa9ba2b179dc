// Tests of the rasters: elevation rasters read and resampled through GDAL, the bad ones refused
// with their reason, grids written as GeoTIFF whole or not at all, and isolines.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include <gdal_priv.h>
#include <gdal_utils.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include "engine/grid/grid.h"
#include "raster/elevation.h"
#include "raster/gdal_support.h"
#include "raster/geotiff.h"
#include "raster/isolines.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

// The shipped data folder, given at build time by SHIPPED_DATA_DIR.
const fs::path shipped = SHIPPED_DATA_DIR;

const engine::state_map& shipped_map()
{
    // Static, so the outlines are read once and shared by every test in this file.
    static const engine::state_map map = engine::read_state_map(shipped / engine::state_outline_file_name);
    return map;
}

// The shipped grid's nodes as its PROVENANCE says: 217 rows of 175 little-endian int16, north first.
std::vector<std::int16_t> shipped_nodes()
{
    // Two bytes make one node. Any odd trailing byte is left out by the division by two.
    const std::string bytes = test_files::read_file(shipped / raster::shipped_elevation_file);
    std::vector<std::int16_t> nodes(bytes.size() / 2);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i] = std::int16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8));
    return nodes;
}

// Bilinear interpolation between the shipped nodes at a place (nodes at lon −49 + c/12, lat −0.5 − r/12).
double bilinear(const std::vector<std::int16_t>& nodes, double lon, double lat)
{
    // fx and fy are fractional column and row positions; for example, lon −48.5 and lat −1 give fx
    // = fy = 6, exactly node (6, 6). Nothing checks the bounds, so the place must lie inside the
    // grid with a node to its east and south.
    const double fx = (lon + 49) * 12, fy = (-0.5 - lat) * 12;
    const int c = int(std::floor(fx)), r = int(std::floor(fy));
    const double tx = fx - c, ty = fy - r;
    const auto at = [&](int row, int column) { return double(nodes[std::size_t(row) * 175 + std::size_t(column)]); };
    // Interpolates along each row first, then blends the two rows by ty.
    return (1 - ty) * ((1 - tx) * at(r, c) + tx * at(r, c + 1)) + ty * ((1 - tx) * at(r + 1, c) + tx * at(r + 1, c + 1));
}

// Starts GDAL and gives each test a new folder. TearDown passes an error_code, so a failed removal
// does not throw.
class RasterFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        raster::start_gdal();
        dir = test_files::fresh_dir_for_current_test("ruzerur_raster_tests");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A one-band Float32 GeoTIFF of columns by rows cells valued by value(column, row), with the
    // geotransform and coordinate system given (none when empty).
    template <class Value>
    fs::path geotiff(const char* name, int columns, int rows, const std::vector<double>& transform, const char* srs,
                     Value value) const
    {
        const fs::path path = dir / name;
        // A one-band Float32 GeoTIFF is created through GDAL's GTiff driver at the given size.
        GDALDatasetUniquePtr ds(GetGDALDriverManager()->GetDriverByName("GTiff")->Create(
            path.c_str(), columns, rows, 1, GDT_Float32, nullptr));
        // An empty transform leaves the file without a georeference, for the cases that test
        // rasters lacking one.
        if (!transform.empty()) ds->SetGeoTransform(const_cast<double*>(transform.data()));
        // An empty srs string writes no coordinate system.
        if (*srs) {
            OGRSpatialReference ref;
            ref.SetFromUserInput(srs);
            ds->SetSpatialRef(&ref);
        }
        std::vector<float> values(std::size_t(columns) * std::size_t(rows));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) values[std::size_t(r) * std::size_t(columns) + std::size_t(c)] = value(c, r);
        EXPECT_EQ(ds->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, columns, rows, values.data(), columns, rows,
                                                 GDT_Float32, 0, 0),
                  CE_None);
        return path;
    }

    fs::path dir;
};

TEST_F(RasterFiles, TheShippedGridIsReadAsItsNodes)
{
    // The shipped grid has 175 × 217 nodes, 1/12° apart, from −49, −0.5. Its last node is at lon
    // −49 + 174/12 = −34.5 and lat −0.5 − 216/12 = −18.5.
    const raster::elevation_raster dem(shipped / raster::shipped_elevation_file);
    const engine::grid_geometry& g = dem.grid();
    EXPECT_EQ(g.columns, 175);
    EXPECT_EQ(g.rows, 217);
    EXPECT_NEAR(g.step_x, 1.0 / 12, 1e-12);
    EXPECT_NEAR(g.lon(0), -49, 1e-9);  // the nodes are the cells' centres
    EXPECT_NEAR(g.lat(0), -0.5, 1e-9);
    EXPECT_NE(dem.description().find("175 × 217"), std::string::npos) << dem.description();

    const auto nodes = shipped_nodes();
    std::vector<float> all(g.cells());
    dem.read_cells(g).read(0, 0, g.columns, g.rows, all);
    // Every cell must equal its node exactly; ASSERT stops at the first index that differs.
    for (std::size_t i = 0; i < nodes.size(); ++i) ASSERT_EQ(all[i], float(nodes[i])) << i;

    // Over the nine states: the raster's own cells, the box's edges within the outer ones.
    const engine::geo_box box = engine::area_states_box(shipped_map());
    // With no cell size given, the raster's own cells are kept, cut to the box.
    const engine::grid_geometry over = dem.grid_over(box, std::nullopt);
    EXPECT_LE(over.west_edge(), box.west);
    // The west edge lies at or just west of the box's west edge, within one cell.
    EXPECT_GT(over.west_edge(), box.west - g.step_x);
    EXPECT_EQ(over.east_edge(), g.east_edge()) << "Fernando de Noronha lies east of the grid";
    std::vector<float> part(over.cells());
    dem.read_cells(over).read(0, 0, over.columns, over.rows, part);
    // c0 and r0 are the cut grid's offset, in whole cells, inside the full grid; its first cell
    // must be that node.
    const int c0 = int(std::lround((over.west - g.west) / g.step_x)), r0 = int(std::lround((g.north - over.north) / g.step_y));
    EXPECT_EQ(part[0], float(nodes[std::size_t(r0) * 175 + std::size_t(c0)]));
}

TEST_F(RasterFiles, SmallerCellsAreInterpolatedBilinearlyAndAlikeWindowByWindow)
{
    const raster::elevation_raster dem(shipped / raster::shipped_elevation_file);
    // A 3° by 3° box at 0.01° gives 300 × 300 cells, each smaller than the 1/12° nodes.
    const engine::grid_geometry g = dem.grid_over({-41, -9, -38, -6}, 0.01);
    EXPECT_EQ(g.columns, 300);
    EXPECT_EQ(g.rows, 300);
    const auto reader = dem.read_cells(g);
    std::vector<float> whole(g.cells());
    reader.read(0, 0, g.columns, g.rows, whole);
    const auto nodes = shipped_nodes();
    // Samples every 37th row and 29th column against bilinear interpolation between the nodes,
    // within 0.05 m.
    for (int r = 0; r < g.rows; r += 37)
        for (int c = 0; c < g.columns; c += 29)
            EXPECT_NEAR(whole[std::size_t(r) * 300 + std::size_t(c)], bilinear(nodes, g.lon(c), g.lat(r)), 0.05)
                << g.lon(c) << ", " << g.lat(r);
    // A window read alone holds the same values as the whole.
    std::vector<float> window(40 * 25);
    // Reads a 40 × 25 window at column 101, row 203. Its rows 203 to 227 lie within the 300, and
    // the window must match the whole read bit for bit.
    reader.read(101, 203, 40, 25, window);
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 40; ++c)
            ASSERT_EQ(window[std::size_t(r) * 40 + std::size_t(c)], whole[std::size_t(203 + r) * 300 + std::size_t(101 + c)]);
}

TEST_F(RasterFiles, LargerCellsAreAveragesOfTheNodesTheyCover)
{
    const raster::elevation_raster dem(shipped / raster::shipped_elevation_file);
    // Cells of 0.5° each cover about six nodes per side.
    const engine::grid_geometry g = dem.grid_over({-41, -9, -38, -6}, 0.5);
    std::vector<float> cells(g.cells());
    dem.read_cells(g).read(0, 0, g.columns, g.rows, cells);
    const auto nodes = shipped_nodes();
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
            // Between the lowest and the highest node of the cell, and near their mean.
            double low = 1e9, high = -1e9, sum = 0;
            int count = 0;
            // Brute force over every node: only nodes within 0.25°, half a cell, of the cell's
            // centre count toward its range and mean.
            for (int nr = 0; nr < 217; ++nr)
                for (int nc = 0; nc < 175; ++nc) {
                    const double lon = -49 + nc / 12.0, lat = -0.5 - nr / 12.0;
                    if (std::abs(lon - g.lon(c)) > 0.25 || std::abs(lat - g.lat(r)) > 0.25) continue;
                    const double v = nodes[std::size_t(nr) * 175 + std::size_t(nc)];
                    low = std::min(low, v);
                    high = std::max(high, v);
                    sum += v;
                    ++count;
                }
            const float v = cells[std::size_t(r) * std::size_t(g.columns) + std::size_t(c)];
            EXPECT_GE(v, low - 1e-3);
            EXPECT_LE(v, high + 1e-3);
            // The allowed distance from the mean widens with the cell's spread of heights: 20% of
            // high − low, plus 1 m.
            EXPECT_NEAR(v, sum / count, 0.2 * (high - low) + 1);
        }
}

TEST_F(RasterFiles, ARasterInAnotherSystemIsReprojected)
{
    // 600 m over a square of UTM zone 24 south (SIRGAS 2000) around Serra Talhada, Pernambuco.
    const fs::path path = geotiff("utm.tif", 200, 200, {560000, 500, 0, 9130000, 0, -500}, "EPSG:31984",
                                  [](int, int) { return 600.0f; });
    const raster::elevation_raster dem(path);
    // The description says "convertido" when the raster was reprojected to geographic coordinates.
    EXPECT_NE(dem.description().find("convertido"), std::string::npos) << dem.description();
    const engine::grid_geometry& g = dem.grid();
    EXPECT_NEAR(g.west_edge(), -38.45, 0.05);
    EXPECT_NEAR(g.north_edge(), -7.86, 0.05);
    const engine::grid_geometry over = dem.grid_over(engine::area_states_box(shipped_map()), 0.01);
    std::vector<float> cells(over.cells());
    dem.read_cells(over).read(0, 0, over.columns, over.rows, cells);
    int known = 0;
    // Cells without a value after reprojection are NaN. At least half the grid must have values,
    // and each must still be 600.
    for (float v : cells)
        if (!std::isnan(v)) {
            ++known;
            ASSERT_NEAR(v, 600, 1e-3);
        }
    EXPECT_GT(known, over.columns * over.rows / 2);
}

struct bad_raster
{
    const char* name;
    const char* message; ///< part of the reason given
};

// Each path must throw raster::raster_error, either when opened or when cut to the area box, and
// the reason must contain the given part.
TEST_F(RasterFiles, BadRastersAreRefusedWithTheirReason)
{
    const auto northeast = [](int, int) { return 300.0f; };
    test_files::write_file(dir / "notes.tif", "isto não é um raster\n");
    // The cases are a missing file, a folder, a text file, a raster with no geotransform, metre
    // coordinates without a system, and a raster over lon 10 to 15, lat 45 to 50.
    const std::vector<std::pair<fs::path, const char*>> cases{
        {dir / "missing.tif", "arquivo não encontrado"},
        {dir, "não é um arquivo comum"},
        {dir / "notes.tif", "não é um raster de elevação"},
        {geotiff("plain.tif", 50, 50, {}, "", northeast), "não tem georreferência"},
        {geotiff("metres.tif", 50, 50, {500000, 30, 0, 9100000, 0, -30}, "", northeast),
         "não diz em que sistema de coordenadas"},
        {geotiff("europe.tif", 50, 50, {10, 0.1, 0, 50, 0, -0.1}, "EPSG:4326", northeast), "fora do Nordeste"},
    };
    for (const auto& [path, message] : cases) {
        try {
            const raster::elevation_raster dem(path);
            dem.grid_over(engine::area_states_box(shipped_map()), std::nullopt);
            ADD_FAILURE() << path << " was taken";
        } catch (const raster::raster_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << path << ": " << e.what();
        }
    }
}

TEST_F(RasterFiles, AbsurdHeightsOnLandAreRefusedAndTheSeaFloorIsSeaLevel)
{
    // Row lookup of the shipped states, built once for all four heights.
    const engine::state_rows rows(shipped_map());
    struct heights
    {
        float land;
        const char* message; ///< empty when the raster is taken
    };
    // 55000 m and −32767 must be refused with the given reasons. −80 and 1200 must be taken.
    for (const heights h : {heights{55000, "altitude de 55000 m em terra"}, heights{-32767, "declarado como NoData"},
                            heights{-80, ""}, heights{1200, ""}}) {
        // 60 cells of 0.05° from −40, −5 cover lon −40 to −37 and lat −5 to −8, all at one height.
        const fs::path path = geotiff("heights.tif", 60, 60, {-40, 0.05, 0, -5, 0, -0.05}, "EPSG:4326",
                                      [&](int, int) { return h.land; });
        const raster::elevation_raster dem(path);
        const engine::grid_geometry g = dem.grid_over(engine::area_states_box(shipped_map()), std::nullopt);
        try {
            const engine::grid_cells cells = raster::read_grid_cells(dem.read_cells(g), rows, shipped_map(), g);
            EXPECT_STREQ(h.message, "") << h.land << " was taken";
            for (std::size_t i = 0; i < cells.alt.size(); ++i)
                if (cells.state[i] != 0) {
                    // A negative height on land is stored as 0, so −80 becomes 0 while 1200 stays
                    // as it is.
                    ASSERT_EQ(cells.alt[i], std::max(h.land, 0.0f));
                }
        } catch (const raster::raster_error& e) {
            EXPECT_NE(std::string(e.what()).find(h.message), std::string::npos) << e.what();
            // An error thrown for a height expected to be taken has an empty message here, so this
            // check fails.
            EXPECT_NE(*h.message, '\0') << e.what();
        }
    }
}

TEST_F(RasterFiles, AGeoTiffIsWrittenWholeWithItsBandsAndGeoreference)
{
    // The geotransform read back below is west −40, north −5, with 0.5° by 0.25° cells, 6 columns
    // and 4 rows.
    const engine::grid_geometry g{-40, -5, 0.5, 0.25, 6, 4};
    const fs::path target = dir / "grade.tif";
    {
        // Two bands are given names, plus one metadata item, ESTIMATIVA=superficie, that GDALInfo
        // must show.
        raster::geotiff_writer out(target, engine::output_rule::chosen_in_window, g, {"tmed_01", "tmax_01"},
                                   {{"ESTIMATIVA", "superficie"}});
        std::vector<float> values(48);
        // The 48 values are 6 × 4 cells for each of the 2 bands; band 2 starts at index 24. Every
        // index with i % 7 == 3 is NaN.
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = i % 7 == 3 ? NAN : 20 + 0.25f * float(i);
        out.write(0, 0, 6, 4, values);
        // The target appears only on commit.
        EXPECT_FALSE(fs::exists(target)) << "only once whole";
        out.commit();
    }
    GDALDatasetUniquePtr ds(GDALDataset::Open(target.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    ASSERT_TRUE(ds);
    ASSERT_EQ(ds->GetRasterCount(), 2);
    double gt[6];
    ASSERT_EQ(ds->GetGeoTransform(gt), CE_None);
    EXPECT_EQ(std::vector<double>(gt, gt + 6), (std::vector<double>{-40, 0.5, 0, -5, 0, -0.25}));
    EXPECT_STREQ(ds->GetSpatialRef()->GetAuthorityCode(nullptr), "4326");
    std::vector<float> back(24);
    ASSERT_EQ(ds->GetRasterBand(2)->RasterIO(GF_Read, 0, 0, 6, 4, back.data(), 6, 4, GDT_Float32, 0, 0), CE_None);
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_EQ(back[i], (24 + i) % 7 == 3 ? raster::geotiff_no_data : 20 + 0.25f * float(24 + i));
    // GDALInfo's text is copied, then freed with CPLFree, and its options are freed too.
    char** options = nullptr;
    GDALInfoOptions* info_options = GDALInfoOptionsNew(options, nullptr);
    char* info = GDALInfo(GDALDataset::ToHandle(ds.get()), info_options);
    const std::string text = info;
    CPLFree(info);
    GDALInfoOptionsFree(info_options);
    // ZSTD is expected when this GDAL writes it, and DEFLATE otherwise, the same choice
    // default_geotiff_compression makes below.
    const char* compression =
        raster::geotiff_writes(raster::geotiff_compression::zstd) ? "COMPRESSION=ZSTD" : "COMPRESSION=DEFLATE";
    for (const char* part : {"ID[\"EPSG\",4326]", "Description = tmed_01", "Description = tmax_01",
                             "NoData Value=-9999", compression, "Block=256x256", "ESTIMATIVA=superficie"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    // Only grade.tif is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1) << "no temporary file left";
}

// Three tiles of a smooth field with holes: every compression reads back the same bits, says which
// it is, and the compressed ones are smaller than the bare cells.
TEST_F(RasterFiles, EachCompressionReadsBackTheSameValuesAndTellsWhichItIs)
{
    // A 300 × 280 grid at 0.01° holds a smooth field in two bands; the second band is 1 higher.
    const engine::grid_geometry g{-40, -5, 0.01, 0.01, 300, 280};
    const std::size_t cells = g.cells();
    std::vector<float> written(2 * cells);
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::size_t c = i % cells % 300, r = i % cells / 300;
        // Holes fall where c × r % 97 == 5.
        written[i] = (c * r) % 97 == 5 ? NAN : 18.0f + 0.013f * float(c) - 0.007f * float(r) + float(i / cells);
    }
    struct case_
    {
        raster::geotiff_compression compression;
        const char* told; ///< GDAL's COMPRESSION item, null for none
    };
    std::uintmax_t bare = 0;
    for (const case_& k : {case_{raster::geotiff_compression::none, nullptr},
                           case_{raster::geotiff_compression::deflate, "DEFLATE"},
                           case_{raster::geotiff_compression::zstd, "ZSTD"}}) {
        ASSERT_TRUE(raster::geotiff_writes(k.compression)) << (k.told ? k.told : "none");
        // Each compression writes to its own file, named after it.
        const fs::path target = dir / (std::string(k.told ? k.told : "none") + ".tif");
        {
            raster::geotiff_writer out(target, engine::output_rule::chosen_in_window, g, {"tmed_01", "tmax_01"}, {},
                                       k.compression);
            std::vector<float> values = written;
            out.write(0, 0, g.columns, g.rows, values);
            out.commit();
        }
        GDALDatasetUniquePtr ds(GDALDataset::Open(target.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
        ASSERT_TRUE(ds);
        // An uncompressed file reports no COMPRESSION item at all.
        const char* told = ds->GetMetadataItem("COMPRESSION", "IMAGE_STRUCTURE");
        if (k.told) {
            ASSERT_NE(told, nullptr);
            EXPECT_STREQ(told, k.told);
            // The compressed files must use predictor 3, TIFF's floating-point predictor.
            EXPECT_STREQ(ds->GetMetadataItem("PREDICTOR", "IMAGE_STRUCTURE"), "3") << k.told;
        } else {
            EXPECT_EQ(told, nullptr) << told;
        }
        std::vector<float> back(2 * cells);
        // Reads both bands in one call with the default band order; the output holds band 1's
        // cells, then band 2's.
        ASSERT_EQ(ds->RasterIO(GF_Read, 0, 0, g.columns, g.rows, back.data(), g.columns, g.rows, GDT_Float32, 2,
                               nullptr, 0, 0, 0),
                  CE_None);
        for (std::size_t i = 0; i < back.size(); ++i) {
            const float expected = std::isnan(written[i]) ? raster::geotiff_no_data : written[i];
            // memcmp compares bits, so even a value off by rounding would fail.
            ASSERT_EQ(std::memcmp(&back[i], &expected, sizeof(float)), 0) << i << (k.told ? k.told : " none");
        }
        const std::uintmax_t size = fs::file_size(target);
        // "none" runs first, so bare is set before any compressed size is compared. Each
        // compressed file must be under half the bare size.
        if (!k.told)
            bare = size;
        else
            EXPECT_LT(size * 2, bare) << k.told;
    }
    // The bare file holds at least the raw floats: 2 × 84000 × 4 = 672000 bytes.
    EXPECT_GE(bare, 2 * cells * sizeof(float));
}

// Whether a GDAL writes a compression, read from its GTiff driver's list of creation options (one
// built without ZSTD lists no ZSTD), and the usual choice this GDAL makes.
TEST(GeoTiffCompression, WhatTheDriverListsIsWhatItWrites)
{
    // Only the exact value ZSTD counts. "ZSTD_OTHER" and a ZSTD_LEVEL option do not.
    const std::string without_zstd = "<CreationOptionList><Option name='COMPRESS' type='string-select'>"
                                     "<Value>NONE</Value><Value>LZW</Value><Value>DEFLATE</Value>"
                                     "<Value>ZSTD_OTHER</Value></Option><Option name='PREDICTOR' type='int'/>"
                                     "<Option name='ZSTD_LEVEL' type='int'/></CreationOptionList>";
    const std::string with_zstd = "<CreationOptionList><Option name='COMPRESS' type='string-select'>"
                                  "<Value>NONE</Value><Value>DEFLATE</Value><Value>ZSTD</Value></Option>"
                                  "</CreationOptionList>";
    using c = raster::geotiff_compression;
    EXPECT_FALSE(raster::listed_in(without_zstd, c::zstd));
    EXPECT_TRUE(raster::listed_in(without_zstd, c::deflate));
    EXPECT_TRUE(raster::listed_in(with_zstd, c::zstd));
    // A list without a COMPRESS option lists nothing, not even DEFLATE.
    EXPECT_FALSE(raster::listed_in("<CreationOptionList/>", c::deflate));

    raster::start_gdal();
    // The real driver's list decides: geotiff_writes and the default must agree with whether
    // <Value>ZSTD</Value> appears in it.
    const char* list = GetGDALDriverManager()->GetDriverByName("GTiff")->GetMetadataItem(GDAL_DMD_CREATIONOPTIONLIST);
    ASSERT_NE(list, nullptr);
    const bool zstd = std::string(list).find("<Value>ZSTD</Value>") != std::string::npos;
    EXPECT_EQ(raster::geotiff_writes(c::zstd), zstd);
    EXPECT_EQ(raster::default_geotiff_compression(), zstd ? c::zstd : c::deflate);
}

TEST_F(RasterFiles, AGeoTiffThatFailsLeavesNoFileAndTheOldOneAsItWas)
{
    const engine::grid_geometry g{-40, -5, 0.5, 0.5, 4, 4};
    const fs::path target = dir / "old.tif";
    test_files::write_file(target, "o arquivo antigo");
    {
        // This writer is destroyed without commit, which must leave the old file's content and no
        // other file.
        raster::geotiff_writer out(target, engine::output_rule::chosen_in_window, g, {"tmed_01"});
        std::vector<float> values(16, 21.5f);
        out.write(0, 0, 4, 4, values);
        // given up before commit
    }
    EXPECT_EQ(test_files::read_file(target), "o arquivo antigo");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);

    fs::create_directory(dir / "pasta.tif");
    // A folder at the target, or a target whose parent folders are missing, fails when the writer
    // is made, with engine::output_error.
    EXPECT_THROW(raster::geotiff_writer(dir / "pasta.tif", engine::output_rule::chosen_in_window, g, {"tmed_01"}),
                 engine::output_error);
    EXPECT_THROW(raster::geotiff_writer(dir / "no" / "such" / "folder.tif", engine::output_rule::chosen_in_window, g,
                                        {"tmed_01"}),
                 engine::output_error);
    raster::geotiff_writer out(dir / "x.tif", engine::output_rule::chosen_in_window, g, {"tmed_01"});
    std::vector<float> wrong(15);
    // A 4 × 4 window needs 16 values; 15 are refused with raster_error.
    EXPECT_THROW(out.write(0, 0, 4, 4, wrong), raster::raster_error);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "the old file and the folder";
}

TEST_F(RasterFiles, IsolinesFollowTheLevelsAndStopAtCellsWithoutValues)
{
    // Values rise by 1 a column, 20.5 at the first: the level k lies midway between two columns.
    const engine::grid_geometry g{-40, -5, 0.1, 0.1, 8, 6};
    std::vector<float> values(g.cells());
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) values[std::size_t(r * g.columns + c)] = 20.5f + float(c);
    const auto lines = raster::trace_isolines(g, values, 1);
    std::vector<double> levels;
    for (const raster::isoline& line : lines) {
        levels.push_back(line.level);
        for (const engine::geo_point& p : line.points) {
            EXPECT_NEAR(p.lon, g.lon(int(line.level - 21)) + g.step_x / 2, 1e-6) << line.level;
            EXPECT_GE(p.lat, g.south_edge() - 1e-9);
            EXPECT_LE(p.lat, g.north_edge() + 1e-9);
        }
    }
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (std::vector<double>{21, 22, 23, 24, 25, 26, 27}));

    // A column without values cuts no line through it: the lines beside it end there.
    for (int r = 0; r < g.rows; ++r) values[std::size_t(r * g.columns + 3)] = NAN;
    for (const raster::isoline& line : raster::trace_isolines(g, values, 1))
        EXPECT_TRUE(line.level != 23 && line.level != 24) << line.level;
    // An interval of 0 is refused.
    EXPECT_THROW(raster::trace_isolines(g, values, 0), raster::raster_error);
}

} // namespace
