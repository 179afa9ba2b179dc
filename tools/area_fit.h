// area_fit.h: the fit of one area and temperature kind over the twelve months, with the choice of
// terms and its accuracy both judged by leaving one station out at a time.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tools/station_normals.h"
#include "tools/surface_fit.h"

namespace data_tools {

/// Plausible lapse rates of the monthly normals, °C per metre: temperature falls with height, by
/// no more than about the dry-adiabatic 1 °C per 100 m and by at least 0.2 °C per 100 m.
inline constexpr double steepest_lapse = -0.010;
inline constexpr double gentlest_lapse = -0.002;

/// Terms of the surface fitted to all nine states to give the regional lapse rate (c4): 1, lon,
/// lat, alt, lon², lat², lon·lat.
inline constexpr term_set regional_terms = 0xBF;

/// The samples of one area and kind, month by month.
struct area_kind_input
{
    int area = 0;
    int kind = 0;
    std::vector<std::string> stations;                  ///< station codes; a sample's station indexes this
    std::array<std::vector<sample>, months + 1> month;  ///< samples by month 1..12; element 0 unused
    std::array<std::vector<sample>, months + 1> region; ///< every station of the nine states (station -1
                                                        ///< for those not in stations), for the regional lapse
    std::vector<position> check_places;                 ///< where the lapse rate must be plausible; none: no check
    scaling scale;
};

/// The samples for area from observations[month] (1..12) of one kind: the area's own stations,
/// scored, and the stations of other areas within neighbour_radius_km of one of them, used in the
/// fit but not scored; all observations as the region.
area_kind_input gather_samples(int area, int kind, const std::array<std::vector<observation>, months + 1>& observations,
                               double neighbour_radius_km, std::vector<position> check_places = {});

/// The altitude coefficient (°C per metre) of the regional surface through the samples; empty
/// when they do not determine it.
std::optional<double> regional_lapse(const std::vector<sample>& region);

/// True when the surface's lapse rate lies between steepest_lapse and gentlest_lapse at every place.
bool plausible_lapse(const raw_coefficients& c, const std::vector<position>& places);

/// fit_surface_with, the lapse rate held within the plausible one at every place as the surfaces'
/// must be (no check when places is empty). Where the free fit's lapse rate crosses the bound, the
/// fit is the least-squares one within it: the lapse rate at the bound it crosses, the other terms
/// fitted with it. A form whose lapse rate changes across the area (alt², lon·alt, lat·alt), or
/// whose lapse rate is given, is not held: such a fit that crosses the bound is none. held, when
/// given, says whether the lapse rate was held.
std::optional<surface_with_term> fit_surface_with_plausible_lapse(const std::vector<sample>& samples,
                                                                  const surface_form& form, const scaling& scale,
                                                                  double lapse, const std::vector<double>& extra,
                                                                  const std::vector<position>& places,
                                                                  bool* held = nullptr);

/// Root mean square of errors; 0 for none.
double root_mean_square(const std::vector<double>& errors);

/// Mean of errors; 0 for none.
double mean_of(const std::vector<double>& errors);

/// The median of the twelve figures of the months (the mean of the middle two).
double median_of_months(std::vector<double> figures);

/// One month's outcome.
struct month_fit
{
    raw_coefficients coefficients{}; ///< c1..c10 of the raw coordinates
    double r_squared = 0;            ///< of the fit over all its samples
    int area_stations = 0;
    int neighbour_stations = 0;
    std::vector<double> cv_errors; ///< estimate - observed at each area station, left out of the whole procedure
    std::vector<int> cv_stations;  ///< the station of each error

    double cv_rmse() const;
    double cv_bias() const;
};

/// The surfaces of one fold of the cross-validation: the whole procedure run without one station.
struct cv_fold
{
    int station = 0;                                         ///< the station left out
    surface_form form;                                       ///< the form chosen without it
    std::array<std::optional<double>, months + 1> lapse{};   ///< regional lapse rates without it, 1..12
    std::array<raw_coefficients, months + 1> coefficients{}; ///< each month's surface without it, 1..12
};

/// Outcome for one area and kind.
struct area_kind_fit
{
    surface_form form;
    std::array<month_fit, months + 1> month; ///< 1..12; element 0 unused
    std::array<std::optional<double>, months + 1> lapse{}; ///< the regional lapse rates of the shipped fit, 1..12
    std::vector<cv_fold> folds;                            ///< one per area station, in station order
};

/// The samples less those of station (all of them for a station below 0).
std::vector<sample> without(const std::vector<sample>& samples, int station);

/// The program's own evaluation of a surface of kind and month at a place (engine::evaluate_model).
double estimate(const raw_coefficients& c, int kind, int month, const position& p);

/// The candidate with the smallest leave-one-station-out squared error summed over the area's
/// stations and the twelve months, among those that can be fitted in every month with a plausible
/// lapse rate at every check place; samples of station left_out (-1 for none) are set aside first,
/// from the regional lapse too. One form serves all months, so the surface changes smoothly
/// through the year. @throws tool_error when no candidate qualifies.
surface_form select_form(const area_kind_input& input, const std::vector<surface_form>& candidates, int left_out = -1);

/// Chooses the terms, fits every month and measures the accuracy by nested cross-validation: each
/// area station in turn is set aside, the terms are chosen again and the surface fitted again
/// without it, and its months are then estimated, through the program's own model evaluation.
/// @throws tool_error as select_form.
area_kind_fit fit_area_kind(const area_kind_input& input, const std::vector<surface_form>& candidates);

} // namespace data_tools
