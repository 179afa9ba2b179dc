// Tests of ruzerur-cli grade: the GeoTIFF read back by GDAL against ruzerur-cli pontos and the
// engine at its cells, its bands and georeference, and the bad rasters it refuses without leaving
// a file, and what it does with everything that can stand where --saida points.
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include <gdal_priv.h>
#include <gdal_utils.h>
#include <ogr_spatialref.h>

#include "cli_test_support.h"
#include "engine/geography/state_map.h"
#include "engine/grid/grid_estimates.h"
#include "engine/model/coefficients.h"
#include "engine/refined/residual_model.h"
#include "special_files.h"

namespace {

using namespace cli_test;
namespace fs = std::filesystem;

// Fixture for the grade tests: on top of what cli_fixture prepares it registers GDAL and puts the
// elevation raster in data, and it gives helpers to open written rasters and list what a run
// leaves in dir.
class CliGrid : public cli_fixture
{
protected:
    void SetUp() override
    {
        // The base fixture runs first, so dir and data exist before the raster's files are copied
        // into data.
        cli_fixture::SetUp();
        // The three files of the shipped elevation raster go into data; the tests below also open
        // the .bil there to compare cell sizes and read altitudes at cell centres.
        for (const char* file : {"ne_etopo5.bil", "ne_etopo5.hdr", "ne_etopo5.prj"})
            fs::copy_file(shipped_data_dir() / file, data / file);
        // Registers GDAL's drivers; without it the GDALDataset::Open and GetDriverByName calls
        // below would find no driver.
        GDALAllRegister();
    }

    static GDALDatasetUniquePtr open(const fs::path& path)
    {
        // GDALDataset::Open returns null when it can't open the path, so the pointer is empty then
        // and callers check it before use.
        return GDALDatasetUniquePtr(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    }

    // The files in dir but the program's folder.
    std::vector<std::string> left_in_dir() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string()[0] != '.' && entry.path().filename() != "bin")
                names.push_back(entry.path().filename().string());
        // Sorted so that it can be compared with a sorted literal list whatever order the
        // directory yields.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(CliGrid, LandCellsAreTheEstimatesOfPontosAtTheirCentresAndTheSeaHasNone)
{
    // Without --dem, --mes, --tipo or --passo, grade must write all 36 bands at the raster's own
    // cell size and print nothing on standard output.
    const run_result r = run({"grade", "--saida", "grade.tif"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const GDALDatasetUniquePtr out = open(dir / "grade.tif"), dem = open(data / "ne_etopo5.bil");
    ASSERT_TRUE(out && dem);
    // 36 bands are tmed, tmax and tmin for each of the 12 months, in the order the gdalinfo test
    // below checks.
    ASSERT_EQ(out->GetRasterCount(), 36);
    double gt[6], dem_gt[6];
    ASSERT_EQ(out->GetGeoTransform(gt), CE_None);
    ASSERT_EQ(dem->GetGeoTransform(dem_gt), CE_None);
    // A GDAL geotransform holds the origin in [0] and [3] and the cell width and height in [1] and
    // [5]; equal widths mean the default step is the raster's own.
    EXPECT_EQ(gt[1], dem_gt[1]) << "the raster's own cells";
    const int columns = out->GetRasterXSize(), rows = out->GetRasterYSize();
    std::vector<std::vector<float>> bands(36, std::vector<float>(std::size_t(columns) * std::size_t(rows)));
    for (int b = 0; b < 36; ++b)
        ASSERT_EQ(out->GetRasterBand(b + 1)->RasterIO(GF_Read, 0, 0, columns, rows, bands[std::size_t(b)].data(),
                                                      columns, rows, GDT_Float32, 0, 0),
                  CE_None);

    // 200 cells with estimates, at random; their centres and the raster's altitude there.
    std::vector<std::size_t> land;
    // -9999 is every band's no-data value; band 1 (tmed of January) decides which cells count as
    // land.
    for (std::size_t i = 0; i < bands[0].size(); ++i)
        if (bands[0][i] != -9999) land.push_back(i);
    // There must be far more land cells than the 200 sampled below, or resize would add index-0
    // entries instead of dropping cells.
    ASSERT_GT(land.size(), 15000u);
    // A fixed seed picks the same 200 cells on every run, so a failure can be reproduced.
    std::mt19937 random(22);
    std::shuffle(land.begin(), land.end(), random);
    land.resize(200);
    std::string table = "lon,lat,alt,nome\r\n";
    struct cell
    {
        std::size_t index;
        double lon, lat, alt;
    };
    std::vector<cell> cells;
    for (std::size_t i : land) {
        // Cells are stored row by row: with 300 columns, index 905 is column 5 of row 3.
        const int c = int(i % std::size_t(columns)), row = int(i / std::size_t(columns));
        // A cell centre is the origin plus (index + 0.5) cell sizes; gt[5] is negative for a
        // north-up raster, so latitude falls as the row grows.
        const double lon = gt[0] + (c + 0.5) * gt[1], lat = gt[3] + (row + 0.5) * gt[5];
        // Inverts the centre formula for the DEM: the centre of DEM column k lies k + 0.5 widths
        // from its origin, so subtracting 0.5 and rounding gives k.
        const int dem_c = int(std::lround((lon - dem_gt[0]) / dem_gt[1] - 0.5));
        const int dem_r = int(std::lround((lat - dem_gt[3]) / dem_gt[5] - 0.5));
        float alt = 0;
        ASSERT_EQ(dem->GetRasterBand(1)->RasterIO(GF_Read, dem_c, dem_r, 1, 1, &alt, 1, 1, GDT_Float32, 0, 0), CE_None);
        alt = std::max(alt, 0.0f); // the sea floor within the coast is taken at sea level
        cells.push_back({i, lon, lat, alt});
        char line[128];
        // %.17g writes each double so it reads back unchanged, and %.9g does the same for the
        // float altitude, so pontos gets exactly the coordinates the grid used; the name c<index>
        // ties each row to its cell.
        std::snprintf(line, sizeof line, "%.17g,%.17g,%.9g,c%zu\r\n", lon, lat, double(alt), i);
        table += line;
    }
    // The table goes through standard input with "-" as the file; the loop below pairs output rows
    // with cells in the order they were written.
    const run_result points = run({"pontos", "-", "--so-estimativas"}, table);
    ASSERT_EQ(points.status, 0) << points.err;
    std::istringstream lines(points.out);
    std::string line;
    std::getline(lines, line); // the header
    // The engine's models, loaded from the same data folder, are a second reference beside the
    // pontos output.
    const engine::area_model_set models = engine::load_area_models(data);
    for (const cell& c : cells) {
        ASSERT_TRUE(std::getline(lines, line));
        const std::vector<std::string> fields = split(line, ',');
        // Field 4 holds the area and fields from 7 on the 36 estimates in band order; a shorter
        // line would be indexed past its end.
        ASSERT_GE(fields.size(), 44u) << line;
        // The area number read back from pontos indexes the model set directly.
        const int area = std::stoi(fields[4]);
        const auto estimates = engine::estimate_place(models[std::size_t(area)], c.lon, c.lat, c.alt);
        for (int b = 0; b < 36; ++b) {
            const float value = bands[std::size_t(b)][c.index];
            // The table's two decimals, and the engine's own number as a float.
            EXPECT_NEAR(value, std::stod(fields[7 + std::size_t(b)]), 0.005 + 1e-5) << line << " band " << b + 1;
            // Band b is kind 1 + b / 12 and month 1 + b % 12 of the engine's table: b = 20 gives
            // kind 2, month 9, which is tmax_09; the band must equal the engine's double cast to
            // float exactly.
            EXPECT_EQ(value, float(estimates[std::size_t(1 + b / 12)][std::size_t(1 + b % 12)])) << line;
        }
    }

    // The Atlantic off Natal, and Tocantins beyond Maranhão: no estimate.
    for (const auto& [lon, lat] : {std::pair{-34.6, -4.0}, std::pair{-48.6, -7.5}}) {
        // Truncating the offset divided by the cell size gives the cell that holds the point when
        // it lies east and south of the origin.
        const int c = int((lon - gt[0]) / gt[1]), row = int((lat - gt[3]) / gt[5]);
        // Band 20 is tmax of September; both points must hold no data.
        EXPECT_EQ(bands[20][std::size_t(row) * std::size_t(columns) + std::size_t(c)], -9999.0f) << lon << ", " << lat;
    }
}

TEST_F(CliGrid, GdalinfoShowsTheSystemTheBandsAndTheNoDataValue)
{
    // A step coarser than the raster's, so the report must show a 0.25 pixel size, negative for
    // rows.
    ASSERT_EQ(run({"grade", "--passo", "0.25", "--saida", "grade.tif"}).status, 0);
    const GDALDatasetUniquePtr out = open(dir / "grade.tif");
    ASSERT_TRUE(out);
    GDALInfoOptions* options = GDALInfoOptionsNew(nullptr, nullptr);
    // GDALInfo returns the text report of the gdalinfo tool; it is copied into a string before
    // CPLFree releases it.
    char* info = GDALInfo(GDALDataset::ToHandle(out.get()), options);
    const std::string text = info;
    CPLFree(info);
    GDALInfoOptionsFree(options);
    EXPECT_NE(text.find("ID[\"EPSG\",4326]"), std::string::npos) << text;
    EXPECT_NE(text.find("Pixel Size = (0.250000000000000,-0.250000000000000)"), std::string::npos) << text;
    std::size_t at = 0;
    for (const char* kind : {"tmed", "tmax", "tmin"})
        for (int month = 1; month <= 12; ++month) {
            char description[32];
            std::snprintf(description, sizeof description, "Description = %s_%02d", kind, month);
            // Each search starts where the previous description was found, so all 36 must appear
            // in tmed, tmax, tmin order with months 01 to 12.
            at = text.find(description, at);
            ASSERT_NE(at, std::string::npos) << description << " in order";
            // The search starts at this band's description, so the NoData line is looked for in
            // its part of the report or after it.
            EXPECT_NE(text.find("NoData Value=-9999", at), std::string::npos);
        }
}

TEST_F(CliGrid, MonthKindAndStepChooseTheBandsAndCells)
{
    // A run's extra options and the band descriptions it must produce; an empty list marks the
    // step case checked on its own.
    struct request
    {
        std::vector<std::string> options;
        std::vector<std::string> bands;
    };
    // --mes and --tipo each narrow the bands: month 3 of tmin gives one band, month 12 alone all
    // three kinds, tmax alone its 12 months.
    for (const request& q : {request{{"--mes", "3", "--tipo", "tmin"}, {"tmin_03"}},
                             request{{"--mes", "12"}, {"tmed_12", "tmax_12", "tmin_12"}},
                             request{{"--tipo", "tmax", "--passo", "0.05"}, {}}}) {
        std::vector<std::string> args{"grade", "--saida", "g.tif"};
        args.insert(args.end(), q.options.begin(), q.options.end());
        const run_result r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const GDALDatasetUniquePtr out = open(dir / "g.tif");
        ASSERT_TRUE(out);
        // The third request has no list: it must give 12 tmax bands ending with tmax_12 and a
        // 0.05° cell.
        if (q.bands.empty()) {
            ASSERT_EQ(out->GetRasterCount(), 12);
            EXPECT_STREQ(out->GetRasterBand(12)->GetDescription(), "tmax_12");
            double gt[6];
            out->GetGeoTransform(gt);
            EXPECT_NEAR(gt[1], 0.05, 1e-12);
            // The west edge must be a whole number of steps, as -48.0 / 0.05 = -960; 1e-6 allows
            // for the division's rounding.
            EXPECT_NEAR(gt[0] / 0.05, std::round(gt[0] / 0.05), 1e-6) << "cells on multiples of the step";
            continue;
        }
        ASSERT_EQ(out->GetRasterCount(), int(q.bands.size()));
        for (std::size_t b = 0; b < q.bands.size(); ++b)
            EXPECT_EQ(out->GetRasterBand(int(b) + 1)->GetDescription(), q.bands[b]);
    }
}

// --estimativa refinada: every land cell the engine's refined estimate at its centre and the
// raster's altitude (the surface plus a correction kept as a float), said in the file's
// metadata; the surface stays the default.
TEST_F(CliGrid, TheRefinedEstimateOnRequest)
{
    // The fixture's folder holds the shipped residual model beside the program.
    ASSERT_TRUE(fs::exists(data / engine::residual_model_file_name));
    // The same month and kind without --estimativa give the surface, the file the refined one is
    // compared with.
    ASSERT_EQ(run({"grade", "--mes", "7", "--tipo", "tmax", "--saida", "s.tif"}).status, 0);
    const run_result r = run({"grade", "--mes", "7", "--tipo", "tmax", "--estimativa", "refinada", "--saida", "r.tif"});
    ASSERT_EQ(r.status, 0) << r.err;
    const GDALDatasetUniquePtr surface = open(dir / "s.tif"), refined = open(dir / "r.tif"),
                               dem = open(data / "ne_etopo5.bil");
    ASSERT_TRUE(surface && refined && dem);
    // The method is recorded in each file's metadata, the default one included.
    EXPECT_STREQ(surface->GetMetadataItem("ESTIMATIVA"), "superficie");
    EXPECT_STREQ(refined->GetMetadataItem("ESTIMATIVA"), "refinada");
    ASSERT_EQ(refined->GetRasterCount(), 1);
    double gt[6], dem_gt[6];
    ASSERT_EQ(refined->GetGeoTransform(gt), CE_None);
    ASSERT_EQ(dem->GetGeoTransform(dem_gt), CE_None);
    const int columns = refined->GetRasterXSize(), rows = refined->GetRasterYSize();
    const std::size_t n = std::size_t(columns) * std::size_t(rows);
    // Both files come from the same command with the same step, so reading either with the refined
    // file's columns and rows covers the same cells.
    const auto band = [&](GDALDataset& ds) {
        std::vector<float> values(n);
        EXPECT_EQ(ds.GetRasterBand(1)->RasterIO(GF_Read, 0, 0, columns, rows, values.data(), columns, rows, GDT_Float32,
                                                0, 0),
                  CE_None);
        return values;
    };
    const std::vector<float> s = band(*surface), v = band(*refined);
    const engine::area_model_set models = engine::load_area_models(data);
    const engine::residual_models residuals = engine::read_residual_models(data / engine::residual_model_file_name);
    std::array<engine::refined_area, 4> areas;
    // Refined areas are built for areas 1 to 3; index 0 stays default-built and is not used, since
    // cells of area 0 are skipped below.
    for (int area = 1; area <= 3; ++area) areas[std::size_t(area)] = engine::refined_area(residuals, area);
    const engine::state_map map = engine::read_state_map(data / "ne_states.txt");
    std::size_t checked = 0, moved = 0;
    // Every fifth cell keeps the loop short while still checking more than 2000 land cells.
    for (std::size_t i = 0; i < n; i += 5) {
        // The refined estimate adds and removes no land: both files hold no data in the same
        // cells.
        ASSERT_EQ(s[i] == -9999, v[i] == -9999) << "the same land cells";
        if (v[i] == -9999) continue;
        const int c = int(i % std::size_t(columns)), row = int(i / std::size_t(columns));
        const double lon = gt[0] + (c + 0.5) * gt[1], lat = gt[3] + (row + 0.5) * gt[5];
        const engine::state_outline* state = map.state_at({lon, lat});
        if (!state || state->area == 0) continue; // a cell on a border may take its neighbour's state
        const int dem_c = int(std::lround((lon - dem_gt[0]) / dem_gt[1] - 0.5));
        const int dem_r = int(std::lround((lat - dem_gt[3]) / dem_gt[5] - 0.5));
        float alt = 0;
        ASSERT_EQ(dem->GetRasterBand(1)->RasterIO(GF_Read, dem_c, dem_r, 1, 1, &alt, 1, 1, GDT_Float32, 0, 0), CE_None);
        // Altitudes below sea level are raised to 0, as in the first test.
        alt = std::max(alt, 0.0f);
        const std::size_t a = std::size_t(state->area);
        // place.value is indexed by kind then month like the engine's tables, so [2][7] is tmax of
        // July, the one band written.
        const engine::refined_place place = engine::estimate_refined(models[a], areas[a], lon, lat, alt);
        EXPECT_NEAR(v[i], place.value[2][7], 1e-4) << lon << ", " << lat;
        ++checked;
        // Cells whose two estimates differ by more than 0.1 are counted to show the refined grid
        // is not the surface again.
        if (std::abs(v[i] - s[i]) > 0.1) ++moved;
    }
    EXPECT_GT(checked, 2000u);
    EXPECT_GT(moved, checked / 10) << "the stations move the estimate in many places";
}

// --compressao: each value writes the file so compressed, with the same cells as the usual one,
// which is ZSTD where this GDAL writes it.
TEST_F(CliGrid, EachCompressionHoldsTheSameCells)
{
    const std::vector<std::string> args{"grade", "--passo", "0.1", "--mes", "1", "--tipo", "tmin"};
    // Runs grade with the extra options and output name, checks the recorded compression and
    // returns band 1; when the file won't open it records a failure and returns an empty vector,
    // so the comparisons fail instead of crashing.
    const auto cells_of = [&](const std::vector<std::string>& more, const char* name, const char* told) {
        std::vector<std::string> all = args;
        all.insert(all.end(), more.begin(), more.end());
        all.insert(all.end(), {"--saida", name});
        const run_result r = run(all);
        EXPECT_EQ(r.status, 0) << r.err;
        const GDALDatasetUniquePtr out = open(dir / name);
        std::vector<float> values;
        if (!out) {
            ADD_FAILURE() << name;
            return values;
        }
        // GDAL reports a GeoTIFF's compression in the IMAGE_STRUCTURE metadata domain; an
        // uncompressed file has no such item, hence the empty string expected for it.
        const char* compression = out->GetMetadataItem("COMPRESSION", "IMAGE_STRUCTURE");
        EXPECT_STREQ(compression ? compression : "", told) << name;
        const int columns = out->GetRasterXSize(), rows = out->GetRasterYSize();
        values.resize(std::size_t(columns) * std::size_t(rows));
        EXPECT_EQ(out->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, columns, rows, values.data(), columns, rows,
                                                  GDT_Float32, 0, 0),
                  CE_None);
        return values;
    };
    // The GTiff driver's creation option list is XML; ZSTD among its values means this GDAL can
    // write it.
    const std::string listed =
        GetGDALDriverManager()->GetDriverByName("GTiff")->GetMetadataItem(GDAL_DMD_CREATIONOPTIONLIST);
    const bool zstd = listed.find("<Value>ZSTD</Value>") != std::string::npos;
    // With no --compressao the file must be ZSTD where this GDAL has it and DEFLATE otherwise.
    const std::vector<float> usual = cells_of({}, "usual.tif", zstd ? "ZSTD" : "DEFLATE");
    ASSERT_GT(std::count_if(usual.begin(), usual.end(), [](float v) { return v != -9999; }), 1000);
    if (zstd) {
        EXPECT_EQ(cells_of({"--compressao", "zstd"}, "zstd.tif", "ZSTD"), usual);
    } else {
        // Without ZSTD an explicit request fails with status 1, unlike the usage status 2 given to
        // an unknown value below.
        const run_result r = run({"grade", "--compressao", "zstd", "--saida", "zstd.tif"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("--compressao zstd: o GDAL desta instalação não grava GeoTIFF com ZSTD"),
                  std::string::npos)
            << r.err;
    }
    EXPECT_EQ(cells_of({"--compressao", "deflate"}, "deflate.tif", "DEFLATE"), usual);
    EXPECT_EQ(cells_of({"--compressao", "nenhuma"}, "nenhuma.tif", ""), usual);
    // The uncompressed file must be over twice the DEFLATE one, so compression really took place.
    EXPECT_GT(fs::file_size(dir / "nenhuma.tif"), 2 * fs::file_size(dir / "deflate.tif"));

    const run_result bad = run({"grade", "--compressao", "lzw", "--saida", "g.tif"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--compressao: \"lzw\" não é zstd, deflate nem nenhuma"), std::string::npos) << bad.err;
    // A usage error creates no output file.
    EXPECT_FALSE(fs::exists(dir / "g.tif"));
}

TEST_F(CliGrid, BadRastersGetTheirReasonAndLeaveNoFile)
{
    // Writes a 40 × 40 single-band float GeoTIFF filled with one height; an empty transform leaves
    // it with neither geotransform nor spatial reference.
    const auto geotiff = [&](const char* name, const std::vector<double>& transform, float height) {
        GDALDatasetUniquePtr ds(
            GetGDALDriverManager()->GetDriverByName("GTiff")->Create((dir / name).c_str(), 40, 40, 1, GDT_Float32, nullptr));
        if (!transform.empty()) {
            ds->SetGeoTransform(const_cast<double*>(transform.data()));
            OGRSpatialReference wgs84;
            wgs84.importFromEPSG(4326);
            ds->SetSpatialRef(&wgs84);
        }
        std::vector<float> values(1600, height);
        EXPECT_EQ(ds->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, 40, 40, values.data(), 40, 40, GDT_Float32, 0, 0),
                  CE_None);
    };
    // A text file with a .tif name, not a raster GDAL can open.
    write_file(dir / "texto.tif", "não é um raster\n");
    geotiff("sem_geo.tif", {}, 300);
    // 40 cells of 0.1° from 10° E, 50° N: a box of 4° by 4° well away from the grid's region.
    geotiff("europa.tif", {10, 0.1, 0, 50, 0, -0.1}, 300);
    // Inside the region, from -41° to -37° longitude and -5° to -9° latitude, but 8000 m high in
    // every cell.
    geotiff("pes.tif", {-41, 0.1, 0, -5, 0, -0.1}, 8000);
    // A GeoTIFF cut short, as a copy or a download stopped half-way leaves it.
    geotiff("cortado.tif", {-41, 0.1, 0, -5, 0, -0.1}, 300);
    // Keeps only the first half of the bytes GDAL wrote.
    fs::resize_file(dir / "cortado.tif", fs::file_size(dir / "cortado.tif") / 2);
    // Rasters that claim 10⁶ × 10⁶ cells over the Northeast: once minutes of work and GDAL's
    // English at the end. A .bil shorter than its .hdr says GDAL refuses itself.
    write_file(dir / "imenso.vrt", "<VRTDataset rasterXSize=\"1000000\" rasterYSize=\"1000000\">\n"
                                   "  <SRS>EPSG:4326</SRS>\n"
                                   "  <GeoTransform>-48.0, 0.00002, 0, -1.0, 0, -0.00002</GeoTransform>\n"
                                   "  <VRTRasterBand dataType=\"Int16\" band=\"1\"/>\n"
                                   "</VRTDataset>\n");
    // The header claims 1000000 × 1000000 16-bit cells while the .bil beside it holds only 1000
    // bytes.
    write_file(dir / "curto.hdr", "BYTEORDER I\nLAYOUT BIL\nNROWS 1000000\nNCOLS 1000000\nNBANDS 1\nNBITS 16\n"
                                  "ULXMAP -47.99999\nULYMAP -1.00001\nXDIM 0.00002\nYDIM 0.00002\n");
    write_file(dir / "curto.bil", std::string(1000, '\0'));
    // An existing output file that every failed run must leave untouched.
    write_file(dir / "antigo.tif", "o arquivo antigo");
    struct bad_raster
    {
        std::string file, reason;
        bool gdal_words; ///< GDAL's own words end the message, marked as GDAL's
    };
    // falta.tif is never created, so it stands for a missing raster.
    const std::vector<bad_raster> cases{
        {"texto.tif", "não é um raster de elevação", false},
        {"sem_geo.tif", "não tem georreferência", false},
        {"europa.tif", "fora do Nordeste", false},
        {"pes.tif", "altitude de 8000 m em terra", false},
        {"falta.tif", "arquivo não encontrado", false},
        {"cortado.tif", "não foi possível ler as altitudes do raster; o arquivo pode estar incompleto", true},
        {"imenso.vrt",
         "o raster tem 780390 × 864420 células sobre o Nordeste, mais de 2 bilhões; dê células maiores "
         "com --passo (por exemplo --passo 0.0004)",
         false},
        {"curto.bil", "não foi possível abrir o raster; o arquivo pode estar incompleto", true},
    };
    for (const auto& [file, reason, gdal_words] : cases) {
        // --saida names the existing antigo.tif, whose content is checked after each failure.
        const run_result r = run({"grade", "--dem", file, "--saida", "antigo.tif"});
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_NE(r.err.find("ruzerur-cli: " + file + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
        // GDAL's own text, when given, follows this marker and must end the message.
        const auto gdal = r.err.find(" (mensagem do GDAL: \"");
        EXPECT_EQ(gdal != std::string::npos, gdal_words) << r.err;
        if (gdal != std::string::npos) {
            EXPECT_EQ(r.err.substr(r.err.size() - 3), "\")\n") << r.err;
        }
        EXPECT_EQ(read_file(dir / "antigo.tif"), "o arquivo antigo") << file;
        // A run to a new name must fail too; the final listing shows it left no novo.tif.
        ASSERT_EQ(run({"grade", "--dem", file, "--saida", "novo.tif"}).status, 1);
    }
    // The same limit whatever sets the number of cells: the raster's own, or a step.
    const run_result fine = run({"grade", "--passo", "0.00002", "--saida", "antigo.tif"});
    EXPECT_EQ(fine.status, 1);
    EXPECT_EQ(fine.err, "ruzerur-cli: o passo de 0.0000200° daria mais de 2 bilhões de células; use um passo maior\n");
    // falta.tif and novo.tif are absent and antigo.tif is still there: no failed run created or
    // replaced a file.
    EXPECT_EQ(left_in_dir(),
              (std::vector<std::string>{"antigo.tif", "cortado.tif", "curto.bil", "curto.hdr", "europa.tif",
                                        "imenso.vrt", "pes.tif", "sem_geo.tif", "texto.tif"}))
        << "no output and no temporary file";
}

// GDAL seeks in the file it writes, so a GeoTIFF goes only into a regular file: a device or a pipe
// (or a link to one) is refused and left as it was, where once it was replaced by the grid.
TEST_F(CliGrid, OnlyARegularFileTakesTheGrid)
{
    using special_files::standing;
    // Each kind of target that can stand at the --saida path and the message it must get; an empty
    // string means the grid is written.
    const struct
    {
        standing target;
        const char* says; ///< after "ruzerur-cli: TARGET", empty when the grid is written
    } cases[] = {
        {standing::regular_file, ""},
        {standing::link_to_file, ""},
        {standing::folder, ": é uma pasta"},
        {standing::pipe, ": não é um arquivo comum (é um pipe)"},
        {standing::link_to_pipe, ": não é um arquivo comum (é um pipe)"},
        {standing::device, ": não é um arquivo comum (é um dispositivo)"},
        {standing::link_to_device, ": não é um arquivo comum (é um dispositivo)"},
        {standing::read_only_folder, ": não foi possível criar: "},
        {standing::full_disk, ": "},
    };
    for (const auto& c : cases) {
        const fs::path folder = dir / ("alvo_" + std::to_string(int(c.target)));
        // Each case builds its target in its own folder; a non-empty skipped() gives the reason
        // this system couldn't build it, and the case is passed over.
        special_files::writer_target made(c.target, folder, "grade.tif", "antigo");
        if (!made.skipped().empty()) {
            std::printf("skipped %d: %s\n", int(c.target), made.skipped().c_str());
            continue;
        }
        // Identity, content and folder entries from before the run show afterwards whether a
        // refused target was left as it was.
        const special_files::file_id before = special_files::id_of(made.named());
        const std::string old = fs::is_regular_file(made.named()) ? read_file(made.named()) : std::string();
        const std::set<std::string> entries_before = special_files::entries(folder);
        // A pipe has a reader, so a writer that opened it by mistake would not wait for ever.
        std::optional<special_files::pipe_reader> reader;
        // Only pipe targets get a reader; what it collects must stay empty, so nothing is written
        // into the pipe.
        if (c.target == standing::pipe || c.target == standing::link_to_pipe) reader.emplace(made.named());
        // A 1° step with one month and kind keeps each run small.
        const run_result r =
            run({"grade", "--passo", "1", "--mes", "1", "--tipo", "tmed", "--saida", made.path().string()});
        const std::string piped = reader ? reader->bytes() : std::string();
        const std::set<std::string> entries_after = special_files::entries(folder);
        made.release();
        const int row = int(c.target);
        // An empty says: the write must succeed and the named file must open as a one-band raster.
        if (*c.says == '\0') {
            EXPECT_EQ(r.status, 0) << row << ": " << r.err;
            EXPECT_EQ(open(made.named())->GetRasterCount(), 1) << row;
            // A linked target must still be a link afterwards rather than being replaced by a
            // regular file.
            EXPECT_EQ(fs::is_symlink(made.path()), made.linked()) << row;
        } else {
            EXPECT_EQ(r.status, 1) << row;
            // rfind at position 0 checks that standard error starts with the program name, the
            // path and the expected reason.
            EXPECT_EQ(r.err.rfind("ruzerur-cli: " + made.path().string() + c.says, 0), 0u) << row << ": " << r.err;
            EXPECT_EQ(special_files::id_of(made.named()), before) << row << ": left as it was";
            if (fs::is_regular_file(made.named())) {
                EXPECT_EQ(read_file(made.named()), old) << row;
            }
        }
        // The folder's entries must match in every case, so neither success nor refusal leaves a
        // temporary file.
        EXPECT_EQ(entries_after, entries_before) << row << ": no temporary file is left";
        EXPECT_EQ(piped, "") << row;
    }
}

TEST_F(CliGrid, ACommandLineGradeCannotRunIsAUsageError)
{
    // Commands grade can't run: no or "-" output, a bad or zero step, an unknown kind, estimate or
    // compression, an option the command doesn't take, and a stray argument.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"grade"},
                                                 {"grade", "--saida", "-"},
                                                 {"grade", "--passo", "x", "--saida", "g.tif"},
                                                 {"grade", "--passo", "0", "--saida", "g.tif"},
                                                 {"grade", "--tipo", "tmedia", "--saida", "g.tif"},
                                                 {"grade", "--estimativa", "krigagem", "--saida", "g.tif"},
                                                 {"grade", "--area", "1", "--saida", "g.tif"},
                                                 {"pontos", "--dem", "x.tif"},
                                                 {"pontos", "--compressao", "zstd"},
                                                 {"grade", "--compressao", "ZSTD", "--saida", "g.tif"},
                                                 {"grade", "--compressao", "", "--saida", "g.tif"},
                                                 {"grade", "x.tif", "--saida", "g.tif"}}) {
        const run_result r = run(args);
        // Each exits with the usage status 2 and points to --help.
        EXPECT_EQ(r.status, 2) << args.back() << ": " << r.err;
        EXPECT_NE(r.err.find(" (veja ruzerur-cli --help)\n"), std::string::npos);
    }
    // None of these runs creates g.tif.
    EXPECT_FALSE(fs::exists(dir / "g.tif"));
}

} // namespace

namespace {

// --aquecimento: every land cell today's + C (the float of the warmed estimate), the sea still
// without one, and the scenario in the file's metadata; today's file has no such item.
TEST_F(CliGrid, AWarmingScenarioShiftsEveryCellAndIsRecorded)
{
    // Today's file, written without --aquecimento, is the reference for the warmed one.
    ASSERT_EQ(run({"grade", "--mes", "1", "--tipo", "tmin", "--saida", "hoje.tif"}).status, 0);
    // "2,5" uses a decimal comma; the metadata below records it as 2.5.
    const run_result r = run({"grade", "--mes", "1", "--tipo", "tmin", "--aquecimento", "2,5", "--saida", "mais.tif"});
    ASSERT_EQ(r.status, 0) << r.err;
    const GDALDatasetUniquePtr today = open(dir / "hoje.tif"), warmer = open(dir / "mais.tif");
    ASSERT_TRUE(today && warmer);
    // Without the option the item is absent, not empty.
    EXPECT_EQ(today->GetMetadataItem("AQUECIMENTO"), nullptr);
    EXPECT_STREQ(warmer->GetMetadataItem("AQUECIMENTO"), "2.5");
    const int columns = today->GetRasterXSize(), rows = today->GetRasterYSize();
    const auto band = [&](GDALDataset& ds) {
        std::vector<float> values(std::size_t(columns) * std::size_t(rows));
        EXPECT_EQ(ds.GetRasterBand(1)->RasterIO(GF_Read, 0, 0, columns, rows, values.data(), columns, rows, GDT_Float32,
                                                0, 0),
                  CE_None);
        return values;
    };
    const std::vector<float> t = band(*today), w = band(*warmer);
    std::size_t land = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Sea cells stay without data in the warmed file.
        if (t[i] == -9999.0f) {
            ASSERT_EQ(w[i], -9999.0f) << i;
            continue;
        }
        ++land;
        // Each land cell rises by 2.5; 4e-6 leaves room for the float rounding of both stored
        // values.
        ASSERT_NEAR(w[i], t[i] + 2.5, 4e-6) << i;
    }
    EXPECT_GT(land, 1000u);
}

} // namespace
