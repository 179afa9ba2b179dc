// coast_lines.cpp: the edges of the areas' state outlines that face the sea.
#include "tools/coast_lines.h"

#include <cmath>
#include <numbers>

namespace data_tools {

namespace {

// Kilometres per degree of a great circle on a sphere of radius 6371 km (6371·π/180).
constexpr double km_per_degree = 111.195;

// Works in a local flat frame: longitude differences are scaled by the cosine of the mean
// latitude, so dx and dy are both in degrees of latitude. (-dy, dx) is the edge's left normal. An
// edge of zero length never faces the sea.
bool faces_sea(const engine::state_map& map, engine::geo_point a, engine::geo_point b)
{
    const double shrink = std::cos((a.lat + b.lat) / 2 * std::numbers::pi / 180);
    const double dx = (b.lon - a.lon) * shrink, dy = b.lat - a.lat;
    const double length = std::hypot(dx, dy);
    if (length == 0) return false;
    // The unit normal, in degrees of latitude, scaled to the probe's distance.
    const double step = sea_probe_km / km_per_degree / length;
    const engine::geo_point middle{(a.lon + b.lon) / 2, (a.lat + b.lat) / 2};
    // Dividing by shrink turns the east offset back into degrees of longitude.
    const engine::geo_point left{middle.lon - dy * step / shrink, middle.lat + dx * step};
    const engine::geo_point right{middle.lon + dy * step / shrink, middle.lat - dx * step};
    return !map.state_at(left) || !map.state_at(right);
}

} // namespace

// Edge i runs from ring[i] to ring[(i+1) % n], so the closing edge is tested too. States of area 0
// and rings with fewer than two points are skipped.
std::vector<std::vector<engine::geo_point>> sea_facing_lines(const engine::state_map& map)
{
    std::vector<std::vector<engine::geo_point>> lines;
    for (const engine::state_outline& state : map.states()) {
        if (state.area == 0) continue;
        for (const auto& ring : state.rings) {
            const std::size_t n = ring.size();
            if (n < 2) continue;
            std::vector<bool> sea(n);
            for (std::size_t i = 0; i < n; ++i) sea[i] = faces_sea(map, ring[i], ring[(i + 1) % n]);
            // Start the walk just after a land edge, so no run is cut in two at the ring's start.
            std::size_t start = 0;
            while (start < n && sea[start]) ++start;
            // For a ring that faces the sea all round, the walk starts at 0 and the line returns
            // to ring[0]. It is therefore closed, which simplified_lines detects.
            const bool all_sea = start == n;
            if (all_sea) start = 0;
            std::vector<engine::geo_point> line;
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t i = (start + k) % n;
                if (sea[i]) {
                    // The first edge of a run adds both of its ends and each later edge adds only
                    // its end, so adjacent edges share points.
                    if (line.empty()) line.push_back(ring[i]);
                    line.push_back(ring[(i + 1) % n]);
                } else if (!line.empty()) {
                    lines.push_back(std::move(line));
                    line.clear();
                }
            }
            if (!line.empty()) lines.push_back(std::move(line));
        }
    }
    return lines;
}

namespace {

// Keeps in keep[] the points of line[first..last] that Douglas and Peucker's way keeps (the ends
// are kept by the caller).
void keep_far_points(const std::vector<engine::geo_point>& line, std::size_t first, std::size_t last,
                     double tolerance_km, std::vector<bool>& keep)
{
    // Finds the interior point farthest from the chord first–last. If it lies beyond the
    // tolerance, the point is kept and both halves are split again; otherwise every interior point
    // is dropped. The recursion is as deep as the number of splits.
    if (last <= first + 1) return;
    std::size_t farthest = first;
    double distance = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double d = engine::segment_distance_km(line[i], line[first], line[last]);
        if (d > distance) {
            distance = d;
            farthest = i;
        }
    }
    if (distance <= tolerance_km) return;
    keep[farthest] = true;
    keep_far_points(line, first, farthest, tolerance_km, keep);
    keep_far_points(line, farthest, last, tolerance_km, keep);
}

} // namespace

std::vector<std::vector<engine::geo_point>> simplified_lines(const std::vector<std::vector<engine::geo_point>>& lines,
                                                             double tolerance_km)
{
    std::vector<std::vector<engine::geo_point>> out;
    for (const auto& line : lines) {
        if (line.size() < 2) continue;
        std::vector<bool> keep(line.size(), false);
        const std::size_t last = line.size() - 1;
        keep.front() = keep.back() = true;
        const bool closed = line.front().lon == line.back().lon && line.front().lat == line.back().lat;
        if (closed) {
            std::size_t farthest = 0;
            double distance = 0;
            for (std::size_t i = 1; i < last; ++i) {
                // With both ends equal, the segment shrinks to the point line[0], so d is the
                // distance from the start. The farthest point then splits the ring into two open
                // halves.
                const double d = engine::segment_distance_km(line[i], line[0], line[0]);
                if (d > distance) {
                    distance = d;
                    farthest = i;
                }
            }
            if (distance <= tolerance_km) continue; // an islet smaller than the tolerance
            keep[farthest] = true;
            keep_far_points(line, 0, farthest, tolerance_km, keep);
            keep_far_points(line, farthest, last, tolerance_km, keep);
        } else {
            keep_far_points(line, 0, last, tolerance_km, keep);
        }
        std::vector<engine::geo_point> kept;
        for (std::size_t i = 0; i < line.size(); ++i)
            if (keep[i]) kept.push_back(line[i]);
        if (kept.size() >= 2) out.push_back(std::move(kept));
    }
    return out;
}

double lines_length_km(const std::vector<std::vector<engine::geo_point>>& lines)
{
    double total = 0;
    for (const auto& line : lines)
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
            total += engine::segment_distance_km(line[i], line[i + 1], line[i + 1]);
    return total;
}

} // namespace data_tools
