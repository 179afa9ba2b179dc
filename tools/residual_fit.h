// residual_fit.h: the residual model of one area and kind (engine/refined/residual_model.h), fitted to the
// shipped surface's residuals at its stations, and the refined estimate's accuracy measured the
// way the surfaces' is: each area station left out of the whole procedure in turn.
//
// The procedure, for a set of stations with their surfaces (the shipped fit, or a fold's):
//   1. residuals: normal − surface at every station of the fit, the area's and the neighbours';
//   2. for each coast scale of coast_scales (0: no coast term) the drift: the surface's form
//      refitted together with the coast term, less the surface (none for 0); and the covariance
//      (family, range, nugget share) of greatest restricted likelihood for what the drift leaves of
//      the residuals, the twelve months together, each month with a variance of its own;
//   3. the choice, by the leave-one-out error over the area's stations and months (each station's
//      surface and drift refitted without it, the form kept, its residual predicted from the
//      others'): no kriging at all, then the covariance, then each coast term, each taken only
//      when it beats the choice before it by more than one standard error of the station-by-station
//      difference.
// In a fold every step is made without the left-out station; the fold's model then estimates it
// through the program's own code. The standard error's calibration exponent is the one that puts
// the left-out errors within ± one standard error in a share nearest target_coverage: the shipped
// model's from every fold's errors, each fold's from the other folds' alone.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/refined/residual_model.h"
#include "tools/area_fit.h"
#include "tools/coefficient_fit.h"

namespace data_tools {

/// The taper of every model (km): residuals are related only within this distance, so from this
/// far from every station on the refined estimate is the surface.
inline constexpr double residual_taper_km = 300;

/// The ranges of the covariance tried run from 10 km up to this (km), in steps of √2.
inline constexpr double longest_range_km = 640;

/// Scales (km) of the coast term tried; 0 is no coast term.
inline constexpr std::array<double, 4> coast_scales{0, 25, 50, 100};

/// The share of errors within ± one standard error that the calibration aims at: that of a normal
/// distribution.
inline constexpr double target_coverage = 0.6827;

/// The refined estimate's leave-one-station-out errors of one month.
struct refined_cv
{
    std::vector<double> error;          ///< refined estimate − normal at each left-out area station
    std::vector<double> standard_error; ///< the standard error the model gave it
    std::vector<int> station;           ///< the station of each error

    double rmse() const;
    double bias() const;
    /// The share of errors within ± their standard error.
    double coverage() const;
};

/// The fitted model of one area and kind and its cross-validation.
struct residual_kind_fit
{
    engine::residual_kind_model model;        ///< what the program reads
    std::array<refined_cv, months + 1> month; ///< 1..12; element 0 unused
    int folds = 0;                            ///< stations left out in turn
    int folds_with_coast = 0;                 ///< folds that took the coast term
    /// Months 1..12 whose surface with the coast term has its lapse rate held at the plausible
    /// bound (fit_surface_with_plausible_lapse).
    std::array<bool, months + 1> lapse_held{};
};

/// The residual model of the shipped fit of input and its nested cross-validation, over the coast
/// lines (decimal degrees; engine/geography/coast_distance.h).
/// @throws tool_error when no covariance can be fitted.
residual_kind_fit fit_residual_kind(const area_kind_input& input, const area_kind_fit& fit,
                                    const std::vector<std::vector<engine::geo_point>>& coast);

/// Residual fits of areas 1..3 and kinds 1..3 (index 0 unused).
using all_residual_fits = std::array<std::array<residual_kind_fit, kinds + 1>, areas + 1>;

/// fit_residual_kind for every area and kind of fits, several at a time (the results do not
/// depend on how they are shared out).
/// @throws tool_error as fit_residual_kind.
all_residual_fits fit_all_residuals(const all_area_fits& fits,
                                    const std::vector<std::vector<engine::geo_point>>& coast);

/// The residual model file (engine/refined/residual_model.h) of the fits and the coast lines.
std::string residual_model_file_text(const all_residual_fits& fits,
                                     const std::vector<std::vector<engine::geo_point>>& coast);

/// Median over the twelve months of the refined estimate's cross-validated RMSE.
double median_refined_rmse(const residual_kind_fit& fit);

/// Share of all left-out errors of the twelve months within ± their standard error.
double overall_coverage(const residual_kind_fit& fit);

} // namespace data_tools
