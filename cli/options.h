// options.h: the command line of ruzerur-cli, read into one record.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/place_input.h"
#include "engine/model/warming.h"
#include "engine/reports/estimate_csv.h"

namespace cli {

/// What to estimate.
enum class command { points, stations, series, grid };

/// How the results are written.
enum class output_format { report, csv, tsv, geojson };

/// grade: how the GeoTIFF's bands are compressed (usual: ZSTD where the GDAL in use writes it,
/// DEFLATE otherwise).
enum class grid_compression { usual, zstd, deflate, none };

struct options
{
    bool help = false;
    bool version = false;
    command what = command::points;
    std::string input = "-"; ///< pontos, serie ARQUIVO: the file to read, "-" for standard input
    bool series_file = false; ///< serie reads its places from input
    int area = 0;            ///< 1..3, or 0 for auto (the area whose states hold the place)
    int month = 0;           ///< 1..12, or 0 for all months
    output_format format = output_format::csv;
    bool decimal_comma = false; ///< --virgula: a decimal comma (and ';' in a CSV) whatever the input
    bool decimal_point = false; ///< --ponto: a decimal point (and ',' in a CSV) whatever the input
    std::string output = "-"; ///< "-" for standard output

    // pontos and serie ARQUIVO: what becomes of a place that cannot be estimated, and the columns.
    bool strict = false;         ///< stop at the first place that cannot be estimated (status 1)
    bool estimates_only = false; ///< leave the input's columns out: name, coordinates and estimates alone
    column_choice columns;       ///< the columns the user named (--colunas)
    bool errors = false;         ///< a column of ± after each value
    bool refined = false;        ///< the refined estimate instead of the surface's (pontos, postos, grade)
    bool indices = false;        ///< pontos: the agronomic indices after the estimates
    double degree_day_base = 10; ///< °C, for the degree-days of --indices
    engine::warming_scenario warming; ///< --aquecimento: °C added to every estimate (0: today's)

    // serie: the place, its coordinates both as typed (the report prints them so) and as numbers.
    std::string lon_text, lat_text, alt_text, name;
    double lon = 0, lat = 0, alt = 0;

    // grade: the elevation raster (empty: the one shipped), the cell size and the kind (0: all).
    std::string dem;
    std::optional<double> step;
    int kind = 0;
    grid_compression compression = grid_compression::usual;

    /// The table style the options ask for (csv or tsv, decimal point or comma). Without --virgula
    /// or --ponto, the decimal mark is that of the input table, told by its separator
    /// (input_separator, 0 for none): a decimal comma for a table separated by ';', what
    /// spreadsheets write where the comma is the decimal mark (Brazil), the point for any other.
    engine::csv_style table_style(char input_separator = 0) const;
};

/// Reads the arguments after the program's name. @throws usage_error naming what is wrong.
options parse_options(const std::vector<std::string>& args);

/// The text of --help.
std::string help_text();

/// The text of --version.
std::string version_text();

} // namespace cli
