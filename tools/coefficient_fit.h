// coefficient_fit.h: the coefficient sets of the three areas, fitted to the station normals.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/area_fit.h"
#include "tools/station_normals.h"

namespace data_tools {

inline constexpr int areas = 3;

/// The station normals and what the fit derives from them, read once.
struct normals_source
{
    std::vector<normal_row> rows;
    std::map<std::string, position> recent;
    period_offsets offsets;
};

/// Reads ne_station_normals_long.csv and ne_inmet_conventional_station_index.csv in folder.
/// @throws tool_error when a file is missing or malformed.
normals_source read_normals_source(const std::filesystem::path& folder);

/// How a set of coefficient files is made.
struct fit_settings
{
    std::string label; ///< one line for the accuracy report
    harmonising how;
    double neighbour_radius_km = 0; ///< stations of other areas this close to one of the area's join its fit
    std::vector<surface_form> candidates;
    bool check_lapse = true; ///< only surfaces with a plausible lapse rate at the check places
};

/// The settings of the shipped files.
fit_settings shipped_settings();

/// Other settings, measured the same way for the accuracy report, so the choice can be checked.
std::vector<fit_settings> alternative_settings();

/// The fits of one area, by kind 1..3 (element 0 unused), with the samples they were made from.
struct area_fits
{
    std::array<area_kind_input, kinds + 1> input;
    std::array<area_kind_fit, kinds + 1> kind;
};

/// Fits of areas 1..3 (element 0 unused).
using all_area_fits = std::array<area_fits, areas + 1>;

/// The fit of one area (1..3), kind (1..3) and month (1..12).
inline const month_fit& fit_of(const all_area_fits& fits, int area, int kind, int month)
{
    return fits[static_cast<std::size_t>(area)].kind[static_cast<std::size_t>(kind)].month[static_cast<std::size_t>(month)];
}

/// Places of areas 1..3 (element 0 unused).
using area_places = std::array<std::vector<position>, areas + 1>;

/// Fits every area and kind with the settings; check_places are where each area's lapse rate must
/// be plausible. @throws tool_error when an area has too few stations.
all_area_fits fit_all_areas(const normals_source& source, const fit_settings& settings,
                            const area_places& check_places);

/// Median over the twelve months of the cross-validated RMSE.
double median_cv_rmse(const area_kind_fit& fit);

} // namespace data_tools
