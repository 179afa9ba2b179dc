// refined_estimate.cpp: the surface plus the residual the stations predict, with its standard error.
#include "engine/refined_estimate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <Eigen/Cholesky>
#include <Eigen/Core>

#include "engine/errors.h"

namespace engine {

namespace {

constexpr std::uint8_t no_set = 255;

// Squared straight-line (chord) distance between two points on the sphere; callers take the square
// root only where they need the length, and the search in refine compares squared values directly.
double squared_chord(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

std::string model_name(int area, int kind)
{
    return "residual model of area " + std::to_string(area) + ", kind " + std::to_string(kind);
}

// How much of the drift counts at nearest_km from the nearest station: 1, then smoothly to 0.
double drift_fade(double nearest_km)
{
    // The whole drift counts up to drift_full_km, then wendland takes the fraction of the way from
    // drift_full_km to drift_none_km; with bounds of 10 and 30 km, a nearest station at 20 km
    // gives wendland(0.5).
    if (nearest_km <= drift_full_km) return 1;
    return wendland((nearest_km - drift_full_km) / (drift_none_km - drift_full_km));
}

} // namespace

// The stations near a place (within the longest taper) with their distances (km, along the
// chord), the nearest station's distance and the distance to the coast.
struct refined_area::place_geometry
{
    // Indexes into m_unit of the stations within the longest taper, with their chord distances in
    // km alongside in km; count says how many slots are filled.
    std::array<std::uint32_t, 3 * max_residual_stations> station;
    std::array<double, 3 * max_residual_stations> km;
    std::size_t count = 0;
    // Stays infinite only when the area has no stations, and then every kind returns from
    // refine_kind before the fade is computed.
    double nearest_km = std::numeric_limits<double>::infinity();
    // Stays 0 when no coast distance was built for the area.
    double coast_km = 0;
};

// Two passes: the first copies each kind's model and merges all stations into m_unit, and the
// second needs that full list to size own_index and build the systems.
refined_area::refined_area(const residual_models& models, int area) : m_area(area)
{
    double coast_reach = 0;
    // Keyed on the exact (lon, lat) pair, so stations with the same coordinates in several kinds
    // get one unit vector and refine measures their distance only once.
    std::map<std::pair<double, double>, std::uint32_t> known; // a station shared by kinds is one
    for (int kind = 1; kind <= kind_count; ++kind) {
        const residual_kind_model& m = models.at(area, kind);
        kind_part& part = m_kind[static_cast<std::size_t>(kind)];
        if (m.stations.size() > max_residual_stations)
            throw data_error(model_name(area, kind) + ": more than " + std::to_string(max_residual_stations) +
                             " stations");
        part.covariance = m.covariance;
        part.coast_km = m.coast_km;
        part.calibration = m.calibration;
        part.surface_error = m.surface_error;
        part.drift_error = m.drift_error;
        // Copies the drift surface with its indexes swapped, from the model's [month][k] into
        // [kind][k][month], and fills only this kind's slot, which estimate_kind reads for this
        // kind.
        for (int month = 1; month <= month_count; ++month)
            for (int k = 1; k <= coefficient_count; ++k)
                part.drift.c[static_cast<std::size_t>(kind)][static_cast<std::size_t>(k)][static_cast<std::size_t>(month)] =
                    m.drift_surface[static_cast<std::size_t>(month)][static_cast<std::size_t>(k)];
        part.drift_coast = m.drift_coast;
        for (const residual_station& s : m.stations) {
            const auto [at, added] =
                known.emplace(std::pair{s.place.lon, s.place.lat}, static_cast<std::uint32_t>(m_unit.size()));
            if (added) m_unit.push_back(on_sphere(s.place));
            part.station.push_back(at->second);
        }
        // Only kinds that have stations widen the search radius that refine uses.
        if (!m.stations.empty()) m_taper_km = std::max(m_taper_km, m.covariance.taper_km);
        coast_reach = std::max(coast_reach, coast_term_reach * m.coast_km);
    }
    // The coast distance is built only when some kind has a coast scale; otherwise m_coast keeps a
    // zero reach, which refine checks before asking it for a distance.
    if (coast_reach > 0) m_coast = coast_distance(models.coast, coast_reach);

    for (int kind = 1; kind <= kind_count; ++kind) {
        const residual_kind_model& m = models.at(area, kind);
        kind_part& part = m_kind[static_cast<std::size_t>(kind)];
        const std::size_t n = m.stations.size();
        // Maps each merged station to its index within this kind, with -1 for stations that only
        // other kinds have, which refine_kind then skips.
        part.own_index.assign(m_unit.size(), -1);
        for (std::size_t i = 0; i < n; ++i) part.own_index[part.station[i]] = static_cast<std::int32_t>(i);
        part.weight.assign(n, {});
        // A month in which no station has a residual never gets a system and keeps no_set, so it
        // gets no correction.
        part.set_of_month.fill(no_set);

        // What the drift leaves of each station's residuals (a station is its own nearest: the
        // drift counts whole there).
        std::vector<std::array<double, month_count + 1>> left(n);
        for (std::size_t i = 0; i < n; ++i) {
            const residual_station& s = m.stations[i];
            // The coast term is 0 for a kind without a coast scale; a missing (NaN) residual stays
            // NaN here but never enters a system below.
            const double coast = part.coast_km > 0 ? coast_term(m_coast(s.place), part.coast_km) : 0;
            const auto surface = estimate_kind(part.drift, kind, s.place.lon, s.place.lat, s.alt);
            for (std::size_t month = 1; month <= month_count; ++month)
                left[i][month] = s.residual[month] - (surface[month] + part.drift_coast[month] * coast);
        }

        // Months whose stations are the same share one system.
        std::map<std::vector<bool>, std::vector<int>> months_of;
        // The pattern of stations that have a residual is the key: if one station lacks January
        // and February alone, those two months share one factorisation and one inverse.
        for (int month = 1; month <= month_count; ++month) {
            std::vector<bool> present(n);
            for (std::size_t i = 0; i < n; ++i)
                present[i] = !std::isnan(m.stations[i].residual[static_cast<std::size_t>(month)]);
            months_of[present].push_back(month);
        }
        for (const auto& [present, months] : months_of) {
            std::vector<std::size_t> index;
            for (std::size_t i = 0; i < n; ++i)
                if (present[i]) index.push_back(i);
            // All stations missing: no system, and the months keep no_set.
            if (index.empty()) continue;
            const auto size = static_cast<Eigen::Index>(index.size());
            const auto at = [&](Eigen::Index a) { return index[static_cast<std::size_t>(a)]; };
            // Correlation matrix of the present stations: unit diagonal and symmetric, with each
            // off-diagonal entry the kind's covariance at the stations' chord distance.
            Eigen::MatrixXd r(size, size);
            for (Eigen::Index a = 0; a < size; ++a) {
                r(a, a) = 1;
                for (Eigen::Index b = 0; b < a; ++b)
                    r(a, b) = r(b, a) = part.covariance(
                        std::sqrt(squared_chord(m_unit[part.station[at(a)]], m_unit[part.station[at(b)]])));
            }
            // The Cholesky factorisation needs the matrix to be positive definite; when it is not,
            // the whole model is rejected rather than giving weights for the place.
            const Eigen::LLT<Eigen::MatrixXd> llt(r);
            if (llt.info() != Eigen::Success)
                throw data_error(model_name(area, kind) + ": the stations' correlations leave the system singular");
            // The full inverse is kept for the kriging variance, which refine_kind computes for
            // each place with whichever stations lie near it.
            const Eigen::MatrixXd inverse = llt.solve(Eigen::MatrixXd::Identity(size, size));

            // Expanded to n × n by own index, with zeros for absent stations, so refine_kind
            // indexes it directly and absent stations drop out of its sums; the set number is this
            // entry's position in part.inverse.
            std::vector<double>& expanded = part.inverse.emplace_back(n * n, 0.0);
            for (Eigen::Index a = 0; a < size; ++a)
                for (Eigen::Index b = 0; b < size; ++b) expanded[at(a) * n + at(b)] = inverse(a, b);
            for (const int month : months) {
                const auto mi = static_cast<std::size_t>(month);
                Eigen::VectorXd residual(size);
                for (Eigen::Index a = 0; a < size; ++a) residual(a) = left[at(a)][mi];
                // Weights solve R w = residual, so the correction at a place is the sum of its
                // correlation with each station times that station's weight; absent stations keep
                // the 0 from assign and add nothing.
                const Eigen::VectorXd weight = llt.solve(residual);
                // Weights and set_of_month are indexed from 0 by month − 1, while residuals and
                // left are indexed from 1.
                for (Eigen::Index a = 0; a < size; ++a) part.weight[at(a)][mi - 1] = weight(a);
                part.set_of_month[mi - 1] = static_cast<std::uint8_t>(part.inverse.size() - 1);
            }
        }
    }
}

// at() throws std::out_of_range for a kind or month outside the arrays.
double refined_area::surface_error(int kind, int month) const
{
    return m_kind.at(static_cast<std::size_t>(kind)).surface_error.at(static_cast<std::size_t>(month));
}

// The geometry is measured once against the merged stations and shared by every kind; with errors
// null only the values are refined.
void refined_area::refine(place_estimates& values, place_estimates* errors, double lon, double lat, double alt) const
{
    place_geometry where;
    if (!m_unit.empty()) {
        const auto unit = on_sphere({lon, lat});
        const double reach2 = m_taper_km * m_taper_km;
        double nearest2 = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < m_unit.size(); ++i) {
            const double d2 = squared_chord(unit, m_unit[i]);
            // The nearest station counts even beyond the reach, since it alone sets the drift
            // fade.
            nearest2 = std::min(nearest2, d2);
            if (d2 < reach2) {
                where.station[where.count] = static_cast<std::uint32_t>(i);
                where.km[where.count++] = std::sqrt(d2);
            }
        }
        where.nearest_km = std::sqrt(nearest2);
        if (m_coast.reach_km() > 0) where.coast_km = m_coast({lon, lat});
    }
    for (int kind = 1; kind <= kind_count; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        refine_kind(kind, where, lon, lat, alt, values[k], errors ? &(*errors)[k] : nullptr);
    }
}

// Adds the kind's correction to the values of each month that has a system and, when errors is
// given, sets the standard error from the kriging variance of that month's set.
void refined_area::refine_kind(int kind, const place_geometry& where, double lon, double lat, double alt,
                               std::array<double, month_count + 1>& values,
                               std::array<double, month_count + 1>* errors) const
{
    const kind_part& part = m_kind[static_cast<std::size_t>(kind)];
    const std::size_t n = part.station.size();
    // Errors start at the surface error, which is what a kind without stations, or a month without
    // a set, keeps.
    if (errors)
        for (std::size_t m = 1; m <= month_count; ++m) (*errors)[m] = part.surface_error[m];
    if (n == 0) return;

    // The correlations of the place with the kind's stations near it.
    std::array<std::uint32_t, max_residual_stations> near;
    std::array<double, max_residual_stations> correlation;
    std::size_t count = 0;
    for (std::size_t i = 0; i < where.count; ++i) {
        const std::int32_t own = part.own_index[where.station[i]];
        if (own < 0) continue;
        const double c = part.covariance(where.km[i]);
        // Beyond the kind's own taper the correlation is 0, and such a station would add nothing
        // to either sum.
        if (c == 0) continue;
        near[count] = static_cast<std::uint32_t>(own);
        correlation[count++] = c;
    }

    std::array<double, month_count> correction{};
    // A kind without a coast scale gets fade 0: no drift in the correction, and only surface_error
    // in the error.
    const double fade = part.coast_km > 0 ? drift_fade(where.nearest_km) : 0;
    if (part.coast_km > 0) {
        if (fade > 0) {
            const double coast = coast_term(where.coast_km, part.coast_km);
            const auto surface = estimate_kind(part.drift, kind, lon, lat, alt);
            for (std::size_t m = 0; m < month_count; ++m)
                correction[m] = fade * (surface[m + 1] + part.drift_coast[m + 1] * coast);
        }
    }
    for (std::size_t a = 0; a < count; ++a) {
        const auto& w = part.weight[near[a]];
        for (std::size_t m = 0; m < month_count; ++m) correction[m] += correlation[a] * w[m];
    }
    for (std::size_t m = 0; m < month_count; ++m)
        if (part.set_of_month[m] != no_set) values[m + 1] += correction[m];
    if (!errors) return;

    // The kriging variance per set of stations: 1 less the share the stations explain.
    for (std::size_t s = 0; s < part.inverse.size(); ++s) {
        const std::vector<double>& inverse = part.inverse[s];
        double explained = 0;
        for (std::size_t a = 0; a < count; ++a) {
            const double* row = &inverse[near[a] * n];
            double sum = 0;
            for (std::size_t b = 0; b < count; ++b) sum += row[near[b]] * correlation[b];
            explained += correlation[a] * sum;
        }
        // Never below the nugget, which no station explains (rounding could take it there).
        const double variance = std::max(part.covariance.nugget, 1 - explained);
        // With calibration 1 the share is the square root of the variance.
        const double share = std::pow(variance, part.calibration / 2);
        for (std::size_t m = 1; m <= month_count; ++m) {
            if (part.set_of_month[m - 1] != s) continue;
            const double drifted = part.drift_error[m], alone = part.surface_error[m];
            (*errors)[m] = std::sqrt(fade * drifted * drifted + (1 - fade) * alone * alone) * share;
        }
    }
}

refined_place estimate_refined(const model_by_month& model, const refined_area& refined, double lon, double lat,
                               double alt)
{
    refined_place out;
    // The surface first; refine then adds each kind's correction to these values in place.
    out.value = estimate_place(model, lon, lat, alt);
    refined.refine(out.value, &out.error, lon, lat, alt);
    return out;
}

void estimate_refined(const model_by_month& model, const refined_area& refined, std::span<const place_position> places,
                      std::span<refined_place> out)
{
    // Stops at the shorter span; extra entries of out are left as they were.
    for (std::size_t i = 0; i < places.size() && i < out.size(); ++i)
        out[i] = estimate_refined(model, refined, places[i].lon, places[i].lat, places[i].alt);
}

} // namespace engine
