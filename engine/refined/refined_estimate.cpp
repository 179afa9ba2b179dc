// refined_estimate.cpp: the surface plus the residual the stations predict, with its standard error.
#include "engine/refined/refined_estimate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <Eigen/Cholesky>
#include <Eigen/Core>

#include "engine/text/errors.h"

namespace engine {

namespace {

// Marks a month that has no station system. set_of_month holds at most twelve set indices, so 255
// is never a real one.
constexpr std::uint8_t no_set = 255;

// The points come from on_sphere. The square root of this sum is the chord length, which is used
// as the distance between them.
double squared_chord(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

std::string model_name(int area, int kind)
{
    return "modelo dos resíduos da área " + std::to_string(area) + ", tipo " + std::to_string(kind);
}

// How much of the drift counts at nearest_km from the nearest station: 1, then smoothly to 0.
double drift_fade(double nearest_km)
{
    // Up to drift_full_km the drift counts in full. Beyond it, the distance is rescaled so that
    // drift_none_km maps to 1 before wendland is applied.
    if (nearest_km <= drift_full_km) return 1;
    return wendland((nearest_km - drift_full_km) / (drift_none_km - drift_full_km));
}

} // namespace

// How far a place is from each station of the area (km, along the chord), from the nearest one,
// and from the coast.
struct refined_area::place_geometry
{
    // The area's stations within the longest taper: which, and how far (km, along the chord).
    std::array<std::uint32_t, kind_count * max_residual_stations> near;
    std::array<double, kind_count * max_residual_stations> km;
    std::size_t count = 0;
    // Stays infinite when the area has no stations; refine_kind then returns before using it.
    double nearest_km = std::numeric_limits<double>::infinity();
    double coast_km = 0;
};

// Works in two passes over the kinds. The first copies each kind's parameters, merges its stations
// into one shared point list and tabulates its correlation. The second needs every point, so it
// runs after the first; it builds the per-kind index, the inverse correlation matrix, the drift
// residuals and the month systems. Too many stations or a singular system throws data_error.
refined_area::refined_area(const residual_models& models, int area) : m_area(area)
{
    double coast_reach = 0;
    // Stations are merged by exact longitude and latitude, so a station listed under two kinds
    // gets one point and one distance per place.
    std::map<std::pair<double, double>, std::uint32_t> known; // a station shared by kinds is one
    std::vector<std::array<double, 3>> points;
    for (int kind = 1; kind <= kind_count; ++kind) {
        const residual_kind_model& m = models.at(area, kind);
        kind_part& part = m_kind[static_cast<std::size_t>(kind)];
        // Checked before any other use, since refine and refine_kind size their arrays by
        // max_residual_stations.
        if (m.stations.size() > max_residual_stations)
            throw data_error(data_problem::over_capacity,
                             model_name(area, kind) + ": mais de " + std::to_string(max_residual_stations) + " postos");
        part.covariance = m.covariance;
        part.coast_km = m.coast_km;
        part.calibration = m.calibration;
        part.surface_error = m.surface_error;
        part.drift_error = m.drift_error;
        // The drift surface is stored as c[kind][coefficient][month], swapping the month and
        // coefficient order of drift_surface, so that estimate_kind can evaluate it for this kind.
        for (int month = 1; month <= month_count; ++month)
            for (int k = 1; k <= coefficient_count; ++k)
                part.drift
                    .c[static_cast<std::size_t>(kind)][static_cast<std::size_t>(k)][static_cast<std::size_t>(month)] =
                    m.drift_surface[static_cast<std::size_t>(month)][static_cast<std::size_t>(k)];
        part.drift_coast = m.drift_coast;
        for (const residual_station& s : m.stations) {
            // emplace returns the existing entry for a shared station, so part.station[i] is the
            // point index of the kind's i-th station.
            const auto [at, added] =
                known.emplace(std::pair{s.place.lon, s.place.lat}, static_cast<std::uint32_t>(points.size()));
            if (added) points.push_back(on_sphere(s.place));
            part.station.push_back(at->second);
        }
        // The longest taper among kinds that have stations sets how far refine looks; a kind
        // without stations does not widen it.
        if (!m.stations.empty()) m_taper_km = std::max(m_taper_km, m.covariance.taper_km);
        coast_reach = std::max(coast_reach, coast_term_reach * m.coast_km);

        // The correlation tabulated every 1/16 km or less, with a last point past the taper.
        correlation_table& table = part.correlation;
        table.taper_km = m.covariance.taper_km;
        // Taking steps = ceil(taper × 16) keeps the spacing at 1/16 km or less. A taper of 150 km
        // gives 2400 steps and per_km 16; a taper of 100.03 km gives 1601 steps and per_km of
        // about 16.005. Indices steps and steps + 1 stay 0, so interpolation at the taper reads
        // inside the table.
        const auto steps = static_cast<std::size_t>(std::ceil(m.covariance.taper_km * 16));
        table.per_km = static_cast<double>(steps) / m.covariance.taper_km;
        table.value.assign(steps + 2, 0.0); // 0 at the taper and past it, whatever rounding says
        for (std::size_t i = 0; i < steps; ++i) table.value[i] = m.covariance(static_cast<double>(i) / table.per_km);
    }
    // The merged points are stored as three coordinate columns, so refine computes all distances
    // over contiguous arrays.
    for (const auto& p : points)
        for (std::size_t c = 0; c < 3; ++c) m_station[c].push_back(p[c]);
    // The shared coast index is reused only when its reach covers every kind's coast_term_reach ×
    // coast_km. Otherwise a coast_distance with this area's reach is built. When no reach is
    // positive, m_coast is not assigned here, and refine takes no coast distance.
    if (coast_reach > 0)
        m_coast = models.coast_index && models.coast_index->reach_km() >= coast_reach
                      ? models.coast_index
                      : std::make_shared<const coast_distance>(models.coast, coast_reach);

    for (int kind = 1; kind <= kind_count; ++kind) {
        const residual_kind_model& m = models.at(area, kind);
        kind_part& part = m_kind[static_cast<std::size_t>(kind)];
        const std::size_t n = m.stations.size();
        // -1 marks merged points that belong only to other kinds; refine_kind skips them.
        part.own_index.assign(points.size(), -1);
        for (std::size_t i = 0; i < n; ++i) part.own_index[part.station[i]] = static_cast<std::int32_t>(i);
        part.weight.assign(n, {});
        part.set_of_month.fill(no_set);
        // The count is rounded up to a multiple of 4, so 5 stations give 8. The inverse is stored
        // as padded × padded with zeros in the padding, so that refine_kind's four-wide loop reads
        // whole blocks.
        part.padded = (n + 3) / 4 * 4;
        // A kind without stations keeps no weights and no sets. refine_kind returns early for it,
        // leaving the surface value and its error.
        if (n == 0) continue;

        // The correlations of the stations, those of the months' own stations taken from them.
        const auto whole = static_cast<Eigen::Index>(n);
        Eigen::MatrixXd r(whole, whole);
        for (Eigen::Index a = 0; a < whole; ++a) {
            r(a, a) = 1;
            for (Eigen::Index b = 0; b < a; ++b)
                r(a, b) = r(b, a) =
                    part.covariance(std::sqrt(squared_chord(points[part.station[static_cast<std::size_t>(a)]],
                                                            points[part.station[static_cast<std::size_t>(b)]])));
        }
        // A Cholesky failure means the correlation matrix is not positive definite, so no weights
        // or variances could be solved.
        const Eigen::LLT<Eigen::MatrixXd> all(r);
        if (all.info() != Eigen::Success)
            throw data_error(data_problem::malformed,
                             model_name(area, kind) + ": as correlações dos postos deixam o sistema singular");
        // The full inverse P = R⁻¹ is kept for computing the error; each month's own system uses a
        // factor of its submatrix instead.
        const Eigen::MatrixXd inverse = all.solve(Eigen::MatrixXd::Identity(whole, whole));
        part.inverse.assign(part.padded * part.padded, 0.0);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                part.inverse[i * part.padded + j] = inverse(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j));

        // What the drift leaves of each station's residuals (a station is its own nearest: the
        // drift counts whole there).
        std::vector<std::array<double, month_count + 1>> left(n);
        // drift_low and drift_high span the drift values at the stations that have that month's
        // residual. refine_kind clamps a place's drift into this span.
        part.drift_low.fill(std::numeric_limits<double>::infinity());
        part.drift_high.fill(-std::numeric_limits<double>::infinity());
        for (std::size_t i = 0; i < n; ++i) {
            const residual_station& s = m.stations[i];
            // A station's drift is the drift surface at its place and altitude, plus the month's
            // coast coefficient times its coast term. left is the residual minus that drift, and
            // is NaN where the residual is missing.
            const double coast = part.coast_km > 0 ? coast_term((*m_coast)(s.place), part.coast_km) : 0;
            const auto surface = estimate_kind(part.drift, kind, s.place.lon, s.place.lat, s.alt);
            for (std::size_t month = 1; month <= month_count; ++month) {
                const double drift = surface[month] + part.drift_coast[month] * coast;
                left[i][month] = s.residual[month] - drift;
                if (std::isnan(s.residual[month])) continue;
                part.drift_low[month] = std::min(part.drift_low[month], drift);
                part.drift_high[month] = std::max(part.drift_high[month], drift);
            }
        }

        // Months whose stations are the same share one system.
        std::map<std::vector<bool>, std::vector<int>> months_of;
        for (int month = 1; month <= month_count; ++month) {
            std::vector<bool> present(n);
            for (std::size_t i = 0; i < n; ++i)
                present[i] = !std::isnan(m.stations[i].residual[static_cast<std::size_t>(month)]);
            months_of[present].push_back(month);
        }
        for (const auto& [present, months] : months_of) {
            std::vector<Eigen::Index> kept;
            kind_part::month_set set;
            for (std::size_t i = 0; i < n; ++i) {
                if (present[i])
                    kept.push_back(static_cast<Eigen::Index>(i));
                else
                    set.missing.push_back(static_cast<std::uint32_t>(i));
            }
            // A month that every station lacks keeps no_set: it gets no correction and keeps the
            // surface error.
            if (kept.empty()) continue;
            const Eigen::LLT<Eigen::MatrixXd> own(r(kept, kept));
            if (own.info() != Eigen::Success)
                throw data_error(data_problem::malformed,
                                 model_name(area, kind) + ": as correlações dos postos deixam o sistema singular");
            // P_MM, the inverse restricted to the missing stations, is inverted and stored
            // row-major as gone × gone. By the block-inverse identity (R_KK)⁻¹ = P_KK − P_KM
            // P_MM⁻¹ P_MK, it lets refine_kind obtain the kept stations' quadratic form from the
            // full inverse.
            if (!set.missing.empty()) {
                const std::vector<Eigen::Index> gone(set.missing.begin(), set.missing.end());
                const Eigen::MatrixXd block = inverse(gone, gone);
                const auto size = static_cast<Eigen::Index>(gone.size());
                const Eigen::MatrixXd block_inverse = block.llt().solve(Eigen::MatrixXd::Identity(size, size));
                set.missing_inverse.assign(block_inverse.data(), block_inverse.data() + block_inverse.size());
            }
            for (const int month : months) {
                const auto mi = static_cast<std::size_t>(month);
                Eigen::VectorXd residual(static_cast<Eigen::Index>(kept.size()));
                for (std::size_t a = 0; a < kept.size(); ++a)
                    residual(static_cast<Eigen::Index>(a)) = left[static_cast<std::size_t>(kept[a])][mi];
                // The weights solve R_KK w = left over the kept stations. Missing stations keep
                // the weight 0 given by the earlier assign, so they add nothing to the correction.
                const Eigen::VectorXd weight = own.solve(residual);
                for (std::size_t a = 0; a < kept.size(); ++a)
                    part.weight[static_cast<std::size_t>(kept[a])][mi - 1] = weight(static_cast<Eigen::Index>(a));
                part.set_of_month[mi - 1] = static_cast<std::uint8_t>(part.sets.size());
            }
            part.sets.push_back(std::move(set));
        }
    }
}

// Uses at(), so a kind or month outside the stored arrays throws std::out_of_range.
double refined_area::surface_error(int kind, int month) const
{
    return m_kind.at(static_cast<std::size_t>(kind)).surface_error.at(static_cast<std::size_t>(month));
}

// Distances are computed once over the merged points and shared by the three kinds; each kind then
// keeps only its own stations.
void refined_area::refine(place_estimates& values, place_estimates* errors, double lon, double lat, double alt) const
{
    place_geometry where;
    const std::size_t stations = m_station[0].size();
    if (stations > 0) {
        const auto p = on_sphere({lon, lat});
        const double* x = m_station[0].data();
        const double* y = m_station[1].data();
        const double* z = m_station[2].data();
        // The number of merged points never exceeds kind_count × max_residual_stations, because
        // each kind was capped at that maximum.
        std::array<double, kind_count * max_residual_stations> d2;
        for (std::size_t i = 0; i < stations; ++i) {
            const double dx = p[0] - x[i], dy = p[1] - y[i], dz = p[2] - z[i];
            d2[i] = dx * dx + dy * dy + dz * dz;
        }
        double nearest2 = d2[0];
        for (std::size_t i = 1; i < stations; ++i) nearest2 = std::min(nearest2, d2[i]);
        where.nearest_km = std::sqrt(nearest2);
        // Only stations strictly inside the longest taper are kept; any station farther away would
        // have a correlation of 0 in every kind.
        const double reach2 = m_taper_km * m_taper_km;
        for (std::size_t i = 0; i < stations; ++i)
            if (d2[i] < reach2) {
                where.near[where.count] = static_cast<std::uint32_t>(i);
                where.km[where.count++] = std::sqrt(d2[i]);
            }
        if (m_coast) where.coast_km = (*m_coast)({lon, lat});
    }
    for (int kind = 1; kind <= kind_count; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        // errors may be nullptr, in which case only the values change.
        refine_kind(kind, where, lon, lat, alt, values[k], errors ? &(*errors)[k] : nullptr);
    }
}

// The errors start as the kind's surface errors, so a kind without stations, or a month without a
// set, reports those. The value gains the fade-weighted, clamped drift plus the
// correlation-weighted station weights.
void refined_area::refine_kind(int kind, const place_geometry& where, double lon, double lat, double alt,
                               std::array<double, month_count + 1>& values,
                               std::array<double, month_count + 1>* errors) const
{
    const kind_part& part = m_kind[static_cast<std::size_t>(kind)];
    const std::size_t n = part.station.size();
    if (errors)
        for (std::size_t m = 1; m <= month_count; ++m) (*errors)[m] = part.surface_error[m];
    if (n == 0) return;

    // The correlations of the place with the kind's stations near it, from the table: its last
    // two points (the taper and past it) are 0, so a distance beyond this kind's taper, taken as
    // the taper, gives 0.
    std::array<std::uint32_t, max_residual_stations> own;
    std::array<double, max_residual_stations> correlation;
    std::size_t count = 0;
    const correlation_table& table = part.correlation;
    const double* value = table.value.data();
    const double taper = table.taper_km, per_km = table.per_km;
    for (std::size_t a = 0; a < where.count; ++a) {
        const std::int32_t i = part.own_index[where.near[a]];
        if (i < 0) continue;
        // This is linear interpolation in the table. With per_km 16 and a distance of 10.03 km, at
        // = 160.48 and step = 160, so the result is value[160] + 0.48 × (value[161] − value[160]).
        const double at = std::min(where.km[a], taper) * per_km;
        const int step = static_cast<int>(at);
        own[count] = static_cast<std::uint32_t>(i);
        correlation[count++] = value[step] + (at - step) * (value[step + 1] - value[step]);
    }

    // The drift applies only when the kind's coast_km is positive. Otherwise fade is 0, and both
    // the correction and the error use the surface alone.
    const double fade = part.coast_km > 0 ? drift_fade(where.nearest_km) : 0;
    std::array<double, month_count> correction{};
    if (fade > 0) {
        const double coast = coast_term(where.coast_km, part.coast_km);
        const auto drift = estimate_kind(part.drift, kind, lon, lat, alt);
        for (std::size_t m = 0; m < month_count; ++m)
            correction[m] = fade * std::clamp(drift[m + 1] + part.drift_coast[m + 1] * coast, part.drift_low[m + 1],
                                              part.drift_high[m + 1]);
    }
    // Station by station, the twelve months side by side (each month's sum in station order).
    for (std::size_t a = 0; a < count; ++a) {
        const double c = correlation[a];
        const auto& w = part.weight[own[a]];
        for (std::size_t m = 0; m < month_count; ++m) correction[m] += c * w[m];
    }
    // Months with no station system get no correction at all, not even the drift.
    for (std::size_t m = 0; m < month_count; ++m)
        if (part.set_of_month[m] != no_set) values[m + 1] += correction[m];
    if (!errors) return;

    // The share of the variance the stations explain, kᵀ R⁻¹ k: from u = R⁻¹ k over all the
    // kind's stations, less, for a month some lack (M), what they would have explained:
    // k_Mᵀ P_MM k_M − 2 k_M·u_M added, then wᵀ (P_MM)⁻¹ w taken, w = u_M − P_MM k_M, P = R⁻¹.
    const std::size_t padded = part.padded;
    // u = P k is built as the sum of P's columns weighted by the nonzero entries of k, four at a
    // time over the padded length. k stays 0 for stations beyond the taper.
    std::array<double, max_residual_stations> k;
    std::fill_n(k.begin(), n, 0.0);
    std::array<double, max_residual_stations + 4> u;
    std::fill_n(u.begin(), padded, 0.0);
    for (std::size_t a = 0; a < count; ++a) {
        const double c = correlation[a];
        k[own[a]] = c;
        const double* column = &part.inverse[own[a] * padded]; // the inverse is symmetric
        for (std::size_t i = 0; i < padded; i += 4)
            for (std::size_t t = 0; t < 4; ++t) u[i + t] += c * column[i + t];
    }
    double all = 0;
    // all = kᵀ P k. Since k is zero outside the near stations, summing over them is enough.
    for (std::size_t a = 0; a < count; ++a) all += correlation[a] * u[own[a]];
    for (std::size_t s = 0; s < part.sets.size(); ++s) {
        const kind_part::month_set& set = part.sets[s];
        double explained = all;
        const std::size_t gone = set.missing.size();
        if (gone > 0) {
            std::array<double, max_residual_stations> w;
            for (std::size_t a = 0; a < gone; ++a) {
                const std::uint32_t i = set.missing[a];
                double pk = 0;
                for (std::size_t b = 0; b < gone; ++b)
                    pk += part.inverse[i * padded + set.missing[b]] * k[set.missing[b]];
                explained += k[i] * pk - 2 * k[i] * u[i];
                w[a] = u[i] - pk;
            }
            for (std::size_t a = 0; a < gone; ++a) {
                double bw = 0;
                for (std::size_t b = 0; b < gone; ++b) bw += set.missing_inverse[a * gone + b] * w[b];
                explained -= w[a] * bw;
            }
        }
        // Never below the nugget, which no station explains (rounding could take it there).
        const double variance = std::max(part.covariance.nugget, 1 - explained);
        // With calibration 1, this is the square root of the unexplained variance, so a variance
        // of 0.36 gives 0.6.
        const double share = std::pow(variance, part.calibration / 2);
        for (std::size_t m = 1; m <= month_count; ++m) {
            if (part.set_of_month[m - 1] != s) continue;
            const double drifted = part.drift_error[m], alone = part.surface_error[m];
            // Between the two errors, the squares are blended by fade. With fade 0.5, drifted 0.6
            // and alone 0.8, the result is √(0.18 + 0.32) ≈ 0.71.
            const double scale = fade == 0   ? alone
                                 : fade == 1 ? drifted
                                             : std::sqrt(fade * drifted * drifted + (1 - fade) * alone * alone);
            (*errors)[m] = scale * share;
        }
    }
}

// The surface estimate comes first; refine then adds the station corrections in place and fills in
// the standard errors.
refined_place estimate_refined(const model_by_month& model, const refined_area& refined, double lon, double lat,
                               double alt)
{
    refined_place out;
    out.value = estimate_place(model, lon, lat, alt);
    refined.refine(out.value, &out.error, lon, lat, alt);
    return out;
}

void estimate_refined(const model_by_month& model, const refined_area& refined, std::span<const place_position> places,
                      std::span<refined_place> out)
{
    // Stops at the shorter span; any extra out elements are left as they were.
    for (std::size_t i = 0; i < places.size() && i < out.size(); ++i)
        out[i] = estimate_refined(model, refined, places[i].lon, places[i].lat, places[i].alt);
}

} // namespace engine
