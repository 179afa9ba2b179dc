// surface_fit.h: least-squares fitting of the program's temperature surface.
//
// The surface is the program's model, T = c1 + c2·lon + c3·lat + c4·alt + c5·lon² + c6·lat² +
// c7·alt² + c8·lon·lat + c9·lon·alt + c10·lat·alt, or any part of it. It is fitted in centred,
// scaled coordinates, which keeps the least-squares problem well conditioned, and the result is
// expanded back into the coefficients of the raw coordinates that the program reads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/station_normals.h"

namespace data_tools {

inline constexpr int model_terms = 10;

/// A set of model terms: bit k-1 stands for coefficient ck (k = 1..10).
using term_set = std::uint16_t;
inline constexpr term_set all_terms = 0x3FF;

/// Number of terms in a set.
int term_count(term_set terms);

/// The set's terms as text, e.g. "1, lon, lat, alt, lon²".
std::string term_names(term_set terms);

/// Every set that holds c1 and keeps the hierarchy: a square or product appears only with the
/// linear terms of its coordinates. Such a surface does not depend on where the coordinates are
/// centred, so it is the same model in the raw coordinates of the program. 95 sets, in increasing order.
std::vector<term_set> hierarchical_term_sets();

/// The hierarchical sets that hold the altitude term and leave out alt²: temperature falls with
/// height everywhere, at a rate that may change across the area (lon·alt, lat·alt) but not with
/// height itself, which a handful of stations above 800 m could not support.
std::vector<term_set> linear_altitude_term_sets();

/// The hierarchical sets of longitude and latitude terms alone (13 sets), for surfaces whose
/// altitude coefficient is given.
std::vector<term_set> horizontal_term_sets();

/// Raw coefficients c1..c10 at indices 1..10 (index 0 unused), as the program's files hold them.
using raw_coefficients = std::array<double, model_terms + 1>;

/// One station's value in a fit.
struct sample
{
    int station = 0; ///< index of the station, the unit left out in cross-validation
    position place;
    double value = 0;   ///< °C
    bool scored = true; ///< counts in cross-validation scores (a station of the area itself)
};

/// Centre and spread of longitude, latitude and altitude used to scale the fitting problem.
struct scaling
{
    std::array<double, 3> centre{0, 0, 0};
    std::array<double, 3> spread{1, 1, 1};
};

/// Mean and standard deviation (1 where it is 0) of the places.
scaling scaling_of(const std::vector<position>& places);

/// A surface to fit: its terms, a ridge penalty on every term but c1 in scaled coordinates (0 for
/// plain least squares), and whether the altitude coefficient c4 is given rather than fitted.
struct surface_form
{
    term_set terms = all_terms;
    double ridge = 0;
    bool given_lapse = false; ///< c4 is the lapse passed to the fit; terms then hold no altitude term
};

/// Least-squares surface of the given form through the samples; coefficients of absent terms are 0.
/// lapse (°C per metre) is c4 when the form says it is given. Empty when the samples do not
/// determine the surface (fewer samples than terms plus two, or a singular design).
std::optional<raw_coefficients> fit_surface(const std::vector<sample>& samples, const surface_form& form,
                                            const scaling& scale, double lapse = 0);

/// A surface of the given form with one term more: extra[i] (one value per sample) times a
/// coefficient of its own, fitted together with the surface's terms.
struct surface_with_term
{
    raw_coefficients surface{};
    double coefficient = 0; ///< of the extra term
};

/// fit_surface with the extra term. Empty as fit_surface, or when extra is not one value per sample.
std::optional<surface_with_term> fit_surface_with(const std::vector<sample>& samples, const surface_form& form,
                                                  const scaling& scale, double lapse, const std::vector<double>& extra);

/// The values at place of the terms a fit of form estimates (in the scaled coordinates of the
/// fit, in the order of the terms; the altitude terms left out when the form's lapse is given).
std::vector<double> fitted_term_values(const position& place, const surface_form& form, const scaling& scale);

/// Sum over the scored samples of the squared leave-one-out residual: each scored sample predicted
/// by the surface fitted to all the others (through the hat-matrix identity e / (1 - h)).
/// Empty when the surface cannot be fitted or leaving a sample out would leave it undetermined.
std::optional<double> leave_one_out_sse(const std::vector<sample>& samples, const surface_form& form,
                                        const scaling& scale, double lapse = 0);

/// How the surface changes with altitude at a place, °C per metre: c4 + 2·c7·alt + c9·lon + c10·lat.
double lapse_rate(const raw_coefficients& c, const position& place);

} // namespace data_tools
