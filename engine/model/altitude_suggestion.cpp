// altitude_suggestion.cpp: an altitude for a place from the altitudes known nearby.
#include "engine/model/altitude_suggestion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "engine/model/locations.h"

namespace engine {

namespace {

constexpr double earth_radius_km = 6371;
// This is about 111.19 km per degree of arc on the sphere.
constexpr double km_per_degree = earth_radius_km * 3.14159265358979323846 / 180;
// Points nearer than 1 m to each other count as the same place.
constexpr double same_place_km = 0.001;

double radians(double degrees)
{
    return degrees * 3.14159265358979323846 / 180;
}

} // namespace

double distance_km(geo_point a, geo_point b)
{
    const double dlat = radians(b.lat - a.lat), dlon = radians(b.lon - a.lon);
    const double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
                     std::cos(radians(a.lat)) * std::cos(radians(b.lat)) * std::sin(dlon / 2) * std::sin(dlon / 2);
    // This is the haversine distance. The min keeps asin's argument at or below 1 when rounding
    // pushes sqrt(h) just past it.
    return 2 * earth_radius_km * std::asin(std::min(1.0, std::sqrt(h)));
}

altitude_suggester::altitude_suggester(std::vector<known_altitude> points, suggestion_method method)
    : m_points(std::move(points)), m_method(method)
{
    // The method is made to keep at least one neighbour, so suggest_without's k is never 0.
    m_method.neighbours = std::max(1, m_method.neighbours);
}

std::optional<double> altitude_suggester::suggest(geo_point place) const
{
    // A left_out equal to the point count skips no index and switches off the twin filter.
    return suggest_without(place, m_points.size());
}

std::optional<double> altitude_suggester::suggest_without(geo_point place, std::size_t left_out) const
{
    if (!std::isfinite(place.lon) || !std::isfinite(place.lat)) return std::nullopt;
    // Neighbours are ranked on a plane tangent at the place: over the few tens of kilometres
    // between neighbours it orders them as the sphere does, at a fraction of the cost.
    const double shrink = std::cos(radians(place.lat));
    const auto k = static_cast<std::size_t>(m_method.neighbours);
    // The list is kept sorted by distance and holds at most k entries.
    std::vector<std::pair<double, std::size_t>> nearest; // squared planar distance (degrees²), index
    nearest.reserve(k + 1);
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (i == left_out) continue;
        const double dx = (m_points[i].place.lon - place.lon) * shrink, dy = m_points[i].place.lat - place.lat;
        const double d2 = dx * dx + dy * dy;
        // In leave-one-out mode, any point within 1 m of the left-out point's place is skipped
        // too, so a duplicate cannot hand back that point's own altitude.
        if (left_out < m_points.size() && d2 * km_per_degree * km_per_degree < same_place_km * same_place_km)
            continue; // a twin of the point left out
        // Once the list is full, a point no closer than the farthest kept one is dropped without a
        // search.
        if (nearest.size() == k && d2 >= nearest.back().first) continue;
        // Pairs compare by distance and then by index, so at equal distances the lower index stays
        // ahead.
        const auto at = std::upper_bound(nearest.begin(), nearest.end(), std::pair{d2, i});
        nearest.insert(at, {d2, i});
        if (nearest.size() > k) nearest.pop_back();
    }
    if (nearest.empty()) return std::nullopt;
    double weights = 0, sum = 0;
    for (const auto& [d2, i] : nearest) {
        const double km = std::sqrt(d2) * km_per_degree;
        // The nearest entry comes first, so a point within 1 m returns its altitude before any
        // weight would divide by zero.
        if (km < same_place_km) return m_points[i].alt;
        // These are inverse-distance weights. With power 2, points 1 km away (100 m) and 2 km away
        // (200 m) weigh 1 and 0.25, which gives (100 + 50) / 1.25 = 120 m.
        const double w = 1 / std::pow(km, m_method.power);
        weights += w;
        sum += w * m_points[i].alt;
    }
    return sum / weights;
}

std::vector<double> altitude_suggester::leave_one_out_errors() const
{
    std::vector<double> errors;
    errors.reserve(m_points.size());
    for (std::size_t i = 0; i < m_points.size(); ++i)
        if (const auto s = suggest_without(m_points[i].place, i)) errors.push_back(*s - m_points[i].alt);
    return errors;
}

altitude_error summarise_errors(const std::vector<double>& errors)
{
    altitude_error summary;
    summary.points = errors.size();
    if (errors.empty()) return summary;
    std::vector<double> sizes;
    sizes.reserve(errors.size());
    for (const double e : errors) sizes.push_back(std::abs(e));
    std::sort(sizes.begin(), sizes.end());
    const std::size_t n = sizes.size();
    // The median is taken over the absolute errors. With n = 4 it is the mean of the 2nd and 3rd
    // smallest.
    summary.median = n % 2 ? sizes[n / 2] : (sizes[n / 2 - 1] + sizes[n / 2]) / 2;
    // This is the nearest-rank 90th percentile: n = 20 gives rank 18, which is sizes[17].
    const auto rank = static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(n)));
    summary.p90 = sizes[std::max<std::size_t>(rank, 1) - 1];
    return summary;
}

std::vector<known_altitude> known_altitudes(const gazetteer& seats, const std::filesystem::path& app_dir,
                                            const std::vector<fit_station>& stations)
{
    std::vector<known_altitude> points;
    // Duplicates are matched on exact coordinates, and the first source to give a place keeps it:
    // municipal seats first, then each area's station file, then the fit stations.
    std::set<std::pair<double, double>> taken;
    const auto add = [&](geo_point place, double alt) {
        if (taken.insert({place.lon, place.lat}).second) points.push_back({place, alt});
    };
    for (const municipality& m : seats.places())
        if (m.alt) add(m.seat, *m.alt);
    // The station files are read into a state of their own, leaving the program's lists alone.
    const auto scratch = std::make_unique<app_state>();
    scratch->app_dir = app_dir;
    for (int area = 1; area <= area_count; ++area) {
        read_station_list(*scratch, area_table[static_cast<std::size_t>(area)].station_file);
        const location_list& list = scratch->locations;
        // Location lists are counted from 1.
        for (int i = 1; i <= list.count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            add({list.lon[at], list.lat[at]}, list.alt[at]);
        }
    }
    for (const fit_station& s : stations) add(s.place, s.alt);
    return points;
}

} // namespace engine
