// refined_estimate.h: the refined estimate of a place, the surface plus what its area's stations
// say the surface misses there, with a standard error that belongs to the place.
//
// The correction of a kind and month at a place is
//     fade(place) · drift(place) + k(place)ᵀ R⁻¹ (r − drift(stations))
// where r are the residuals of the surface at the area's fitting stations, drift is the model's
// coast term (zero without one; residual_model.h), R their correlations and k the place's with
// them: simple kriging of what the drift leaves, which does not hand a station's own residual
// back (the nugget) and vanishes where the correlations taper off. fade is 1 within
// drift_full_km of the nearest station and falls smoothly to 0 at drift_none_km, so from
// drift_none_km (and the taper, 300 km) of every station on the refined estimate is the surface;
// and the drift at a place is held within the least and greatest it is at the stations, so that
// its polynomial does not run away where there are none (at sea, beyond the last station).
// The standard error comes from the kriging variance v (a share of the residual's variance: the
// nugget at least, 1 far from every station):
//     error = √(fade · drift_error² + (1 − fade) · surface_error²) · v^(calibration / 2),
// so far from every station the error is the surface's own (drift_error is the error of the
// surface with its drift, the surface's own without a coast term).
//
// How to use it (one place or millions):
//
//     const engine::residual_models models = engine::read_residual_models(dir / engine::residual_model_file_name);
//     const engine::refined_area refined(models, area);               // once per area
//     engine::place_estimates values = engine::estimate_place(surface, lon, lat, alt);
//     engine::place_estimates errors;
//     refined.refine(values, &errors, lon, lat, alt);                 // 36 values and 36 errors
//
// or estimate_refined() below for both steps. refine() reads no file and allocates nothing (it
// takes some 40 KB of stack); the distances and correlations to the stations are worked out once
// per place and kind and serve the twelve months. A refined_area may be shared by threads (refine
// is const and keeps no state). Without errors a place costs about 1 µs, with them about 2 µs
// (bench/refined_estimate_benchmark.cpp).
//
// For a table of estimates with an error beside each value, the surface's error is the area's
// cross-validated RMSE of the kind and month (accuracy.txt, read_accuracy; place_climate.h's
// area_errors gives all 36, equal to refined_area::surface_error), the refined estimate's the
// place's own from refine(). A place outside the area's states is refined all the same; the
// caller decides which area's models a place takes, as it does for the surfaces.
//
// For grids (grid_estimates.h): grid_refinement works out the corrections of every cell once,
// estimate_layer then adds them; refined_period gives a place's refined estimate over a month or a
// figure of the year with its error (period_error).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/geography/coast_distance.h"
#include "engine/model/coefficients.h"
#include "engine/refined/residual_model.h"

namespace engine {

/// Within this distance (km) of the nearest station the coast term's drift counts whole ...
inline constexpr double drift_full_km = 150;
/// ... and from this one on not at all: far from every station the refined estimate is the surface.
inline constexpr double drift_none_km = 300;

class refined_area
{
public:
    /// Refines nothing: every value stays the surface's and every error is 0.
    refined_area() = default;

    /// Ready to refine the estimates of places in area 1..3 with the area's three models.
    /// @throws data_error when a model cannot be used: more than max_residual_stations stations,
    /// or correlations that leave the stations' system singular.
    refined_area(const residual_models& models, int area);

    int area() const { return m_area; }

    /// Adds the predicted residual of every kind and month at the place (lon, lat in decimal
    /// degrees, alt in metres) to values, the surface's estimates of the place (estimate_place);
    /// when errors is given, writes there the standard error (°C) of each refined value. Months a
    /// kind's model has no station for keep the surface's value and error.
    void refine(place_estimates& values, place_estimates* errors, double lon, double lat, double alt) const;

    /// The surface's own error of a kind 1..3 and month 1..12 (°C): the error far from every station.
    double surface_error(int kind, int month) const;

private:
    // Per place: how far each station of the area is.
    struct place_geometry;

    // The correlation of a kind at any distance, from a table (linear between points 1/16 km or
    // less apart: within 10⁻⁴ of the function for ranges from 10 km), so that a place costs no
    // exponential per station.
    struct correlation_table
    {
        std::vector<double> value; ///< at 0, step, 2·step, ... up to the taper, then 0
        double per_km = 0;         ///< 1 / step
        double taper_km = 0;
    };

    // One kind's model, ready: its stations' weights by month for the prediction and the inverse
    // of their correlations for the variance. Months that lack some stations have weights of
    // their own; their variance comes from the same inverse, less the missing stations (the
    // inverse of a part of a matrix from the inverse of the whole).
    struct kind_part
    {
        residual_covariance covariance;
        correlation_table correlation;
        double coast_km = 0;
        double calibration = 1;
        std::array<double, month_count + 1> surface_error{};
        std::array<double, month_count + 1> drift_error{};
        model_by_month drift;                              ///< the drift's surface change, as this kind's
        std::array<double, month_count + 1> drift_coast{}; ///< the coast term's coefficient by month
        /// The least and greatest drift at the stations, by month: a drift polynomial grows without
        /// bound away from its stations, so a place's is kept within what some station's is.
        std::array<double, month_count + 1> drift_low{}, drift_high{};
        std::vector<std::uint32_t> station;                  ///< index into the area's stations of each station
        std::vector<std::int32_t> own_index;                 ///< by index into the area's: the station's here, or -1
        std::size_t padded = 0;                              ///< the station count rounded up to a multiple of 4
        std::vector<std::array<double, month_count>> weight; ///< per station, by month 0..11
        std::vector<double> inverse; ///< padded × padded: the inverse of all the stations' correlations, 0 around
        struct month_set
        {
            std::vector<std::uint32_t> missing;  ///< stations without the months of the set
            std::vector<double> missing_inverse; ///< the inverse of inverse's missing × missing block
        };
        std::vector<month_set> sets;
        std::array<std::uint8_t, month_count> set_of_month{}; ///< by month 0..11; 255 for no station
    };

    void refine_kind(int kind, const place_geometry& where, double lon, double lat, double alt,
                     std::array<double, month_count + 1>& values, std::array<double, month_count + 1>* errors) const;

    int m_area = 0;
    std::array<std::vector<double>, 3> m_station; ///< every station of the area, on_sphere: x, y and z apart
    std::array<kind_part, kind_count + 1> m_kind;
    std::shared_ptr<const coast_distance> m_coast; ///< null when no kind has a coast term
    double m_taper_km = 0;                         ///< the longest taper of the three kinds
};

/// A place's refined estimates with their standard errors.
struct refined_place
{
    place_estimates value{};
    place_estimates error{};
};

/// The surface (estimate_place of model) refined at one place: lon, lat in decimal degrees, alt in metres.
refined_place estimate_refined(const model_by_month& model, const refined_area& refined, double lon, double lat,
                               double alt);

/// A place in a block of places: decimal degrees, metres.
struct place_position
{
    double lon = 0, lat = 0, alt = 0;
};

/// estimate_refined for each place of a block (all of one area); out must be as long as places.
void estimate_refined(const model_by_month& model, const refined_area& refined, std::span<const place_position> places,
                      std::span<refined_place> out);

} // namespace engine
