// residual_model.h: what the surfaces miss at the stations they were fitted to, and how it spreads
// from them: the data of the refined estimate ("residual_model.txt", made by the data tools).
//
// For each area and kind the residuals (normal − surface, °C) of the shipped surface at its fitting
// stations are taken as a drift plus a zero-mean Gaussian process whose correlation structure is
// shared by the twelve months; each month has a scale of its own, the surface's own cross-validated
// error. The drift is zero, or, where the data tools found that it helps, a coast term: the
// surface refitted together with a term for the sea's influence, less the surface. The engine
// predicts the residual at any place from the stations (simple kriging of what the drift leaves)
// and adds it to the surface: see refined_estimate.h.
//
// The file holds, in lines ending CR LF (any line end is read):
//   the number of models (9), then per model:
//     "area kind family range nugget taper coast calibration stations"
//         family "matern32" or "exponential"; range and taper in km; nugget the share of the
//         variance that does not spread (0 < nugget <= 1, 1 for no kriging); coast the coast
//         term's scale in km (0:
//         no coast term); calibration the exponent of the kriging variance in the standard error;
//         stations the count of station lines that follow
//     "error e1 .. e12": the surface's own error by month (°C, > 0), the error far from every station
//     with a coast term, twelve lines "drift c1 .. c10 b e", January to December: the refitted
//         surface less the surface (c1..c10 as in a coefficient file), the coast term's
//         coefficient b and the error e (°C, > 0) of the surface with the drift
//     per station "code lon lat alt r1 .. r12": the residuals by month (°C), "-" where the station
//         has no normal for that month
//   then the number of coast lines, and per line the number of its points and a "lon lat" line per
//   point (decimal degrees): the edges of the state outlines that face the sea.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/app_state.h"
#include "engine/core/tables.h"
#include "engine/geography/coast_distance.h"
#include "engine/geography/state_map.h"

namespace engine {

inline constexpr std::string_view residual_model_file_name = "residual_model.txt";

/// The largest calibration exponent a model may have.
inline constexpr double max_calibration = 4;

/// The longest coast scale a model may have (km): the sea's influence reaches a few tens of
/// kilometres inland, and the distance to the coast is worked out up to three scales.
inline constexpr double max_coast_scale_km = 200;

/// Most points the coast lines may have in all, and where they may lie (degrees): the Northeast's
/// coast, within 20° of the Equator, as the distance to it assumes.
inline constexpr std::size_t max_coast_points = 20000;
inline constexpr double coast_west = -75, coast_east = -25, coast_south = -20, coast_north = 20;

/// Most stations a model may have (a few dozen are fitted to an area).
inline constexpr std::size_t max_residual_stations = 500;

/// Mean radius of the Earth, km.
inline constexpr double earth_radius_km = 6371.0;

/// The straight distance (km) between two places on a sphere of radius earth_radius_km, through
/// the Earth: the distance the covariance is a function of (a covariance valid in space stays
/// valid on the sphere with it). Within 300 km it differs from the great-circle distance by less
/// than 0.01 %.
double chord_km(geo_point a, geo_point b);

/// A place as a point of space on the sphere of radius earth_radius_km (km): chord_km is the
/// length of the difference of two such points.
std::array<double, 3> on_sphere(geo_point place);

enum class covariance_family { matern32, exponential };

/// The name of a family in the file ("matern32", "exponential").
std::string_view family_name(covariance_family family);

/// Wendland's compactly supported function (1 − s)⁴ (1 + 4s) for 0 <= s < 1, 0 beyond: 1 at 0,
/// falling smoothly (its first and second derivatives are continuous) to 0 at 1.
double wendland(double s);

/// The correlation of the residuals at two places, in shares of their variance: (1 − nugget) of it
/// spreads with distance as the family says, tapered to nothing at taper_km; the nugget part
/// belongs to each place alone.
struct residual_covariance
{
    covariance_family family = covariance_family::matern32;
    double range_km = 100;
    double nugget = 0.1;
    double taper_km = 300;

    /// Correlation of two distinct places d_km apart (d_km >= 0): 1 − nugget at 0, 0 from taper_km on.
    double operator()(double d_km) const;
};

/// The coast term of a scale (km) at d_km from the coast: exp(−d / scale), d taken as at most
/// coast_term_reach scales, beyond which the term stays flat (at e⁻³).
double coast_term(double d_km, double scale_km);

/// Beyond this many scales the coast term no longer changes.
inline constexpr double coast_term_reach = 3;

/// Residuals of one fitting station.
struct residual_station
{
    std::string code;
    geo_point place; ///< decimal degrees
    double alt = 0;  ///< metres
    /// residual[month] (°C, normal − surface), months 1..12; NaN where the station has no normal.
    std::array<double, month_count + 1> residual{};
};

/// The residual model of one area and kind.
struct residual_kind_model
{
    int area = 0; ///< 1..3
    int kind = 0; ///< 1..3
    residual_covariance covariance;
    double coast_km = 0;    ///< scale of the coast term, km; 0 when there is none
    double calibration = 1; ///< the standard error is surface_error · kriging variance^(calibration / 2)
    /// surface_error[month]: the surface's own error (°C), months 1..12; element 0 unused.
    std::array<double, month_count + 1> surface_error{};
    /// With a coast term, the drift by month 1..12: c1..c10 of the surface's change (element 0
    /// and 11 unused) and the coast term's coefficient; zero without one.
    std::array<std::array<double, coefficient_count + 1>, month_count + 1> drift_surface{};
    std::array<double, month_count + 1> drift_coast{};
    /// drift_error[month]: the error (°C) of the surface with its drift, which takes the place of
    /// the surface's own where the drift counts; the surface's own without a coast term.
    std::array<double, month_count + 1> drift_error{};
    std::vector<residual_station> stations;
};

/// The whole file: a model per area 1..3 and kind 1..3 (index 0 unused) and the coast.
struct residual_models
{
    std::array<std::array<residual_kind_model, kind_count + 1>, area_count + 1> model{};
    std::vector<std::vector<geo_point>> coast; ///< lines of at least two points
    /// The coast made ready to measure distances to, as far as the models' coast terms reach
    /// (index_coast); refined_area shares it, or makes its own when it is missing or reaches less.
    std::shared_ptr<const coast_distance> coast_index;

    const residual_kind_model& at(int area, int kind) const;
    residual_kind_model& at(int area, int kind);
};

/// Makes models.coast_index for the coast terms of all its models (none when no model has one).
void index_coast(residual_models& models);

/// The residual model file at path, its coast indexed. Either the whole file is read or nothing is
/// returned.
/// @throws data_error naming the file and line when it is missing, unreadable or malformed: a
/// count, area or kind out of range or repeated, an unknown family, a parameter out of its range,
/// a residual that is not a number or "-", a coast line of fewer than two points or coast points
/// beyond max_coast_points or outside the coast's box.
residual_models read_residual_models(const std::filesystem::path& path);

} // namespace engine
