// state_map.cpp: the states of the Northeast and their neighbours, and which state holds a place.
#include "engine/geography/state_map.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/core/app_state.h"
#include "engine/files/line_file.h"
#include "engine/text/errors.h"

namespace engine {

namespace {

// Each strip is 0.01° of latitude, about 1.1 km; an edge is listed in every strip its latitude
// span touches.
constexpr double strip_height_degrees = 0.01;
// 6,371 km × π / 180 = 111.195 km per degree of a great circle.
constexpr double km_per_degree = 111.195; // on a sphere of the Earth's mean radius, 6,371 km

} // namespace

// Sets a and b on a plane centred at p, with longitudes scaled by the cosine of p's latitude, and
// clamps the projection parameter t to [0, 1] so the nearest point stays on the segment. When a
// equals b, length2 is 0 and t is 0, which gives the distance to a.
double segment_distance_km(geo_point p, geo_point a, geo_point b)
{
    const double shrink = std::cos(p.lat * std::acos(-1.0) / 180);
    const double ax = (a.lon - p.lon) * shrink, ay = a.lat - p.lat;
    const double bx = (b.lon - p.lon) * shrink, by = b.lat - p.lat;
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(ax + t * dx, ay + t * dy) * km_per_degree;
}

state_map::state_map(std::vector<state_outline> states) : m_states(std::move(states))
{
    // state_at and state_rows keep one parity bit per state in a 64-bit word, so more states could
    // not be told apart.
    if (m_states.size() > max_states)
        throw data_error(data_problem::over_capacity, "mais de " + std::to_string(max_states) + " estados");
    // Every point of a ring begins one edge, so a.lat alone is enough to find the span.
    double south = std::numeric_limits<double>::max(), north = std::numeric_limits<double>::lowest();
    for (std::size_t s = 0; s < m_states.size(); ++s)
        for (const auto& ring : m_states[s].rings)
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const geo_point a = ring[i], b = ring[(i + 1) % ring.size()];
                // A zero-length edge can never be crossed by a ray.
                if (a.lat == b.lat && a.lon == b.lon) continue;
                m_edges.push_back({a, b, static_cast<std::uint32_t>(s)});
                south = std::min(south, a.lat);
                north = std::max(north, a.lat);
            }
    // With no edges, m_strip_start stays empty; state_at checks for this before it calls strip_of,
    // which needs at least one strip.
    if (m_edges.empty()) return;
    m_south = south;
    m_strip_height = strip_height_degrees;
    // For example, outlines spanning 10.5° of latitude give 1050 + 1 = 1051 strips.
    const std::size_t strips = static_cast<std::size_t>((north - south) / m_strip_height) + 1;

    // Two passes: count the edges of every strip, then fill them in (compressed rows).
    m_strip_start.assign(strips + 1, 0);
    const auto span = [&](const edge& e) {
        return std::pair{strip_of(std::min(e.a.lat, e.b.lat)), strip_of(std::max(e.a.lat, e.b.lat))};
    };
    for (const edge& e : m_edges) {
        const auto [first, last] = span(e);
        // Each count is stored one slot ahead, so the running sum below turns the counts into
        // start offsets.
        for (std::size_t i = first; i <= last; ++i) ++m_strip_start[i + 1];
    }
    for (std::size_t i = 0; i < strips; ++i) m_strip_start[i + 1] += m_strip_start[i];
    m_strip_edges.resize(m_strip_start.back());
    // filled holds one write cursor per strip, starting at that strip's first slot.
    std::vector<std::uint32_t> filled(m_strip_start.begin(), m_strip_start.end() - 1);
    for (std::size_t k = 0; k < m_edges.size(); ++k) {
        const auto [first, last] = span(m_edges[k]);
        for (std::size_t i = first; i <= last; ++i) m_strip_edges[filled[i]++] = static_cast<std::uint32_t>(k);
    }
}

std::size_t state_map::strip_of(double lat) const
{
    // Latitudes outside the outlines are clamped into the first or last strip.
    const double at = std::floor((lat - m_south) / m_strip_height);
    const double last = static_cast<double>(m_strip_start.size() - 2);
    return static_cast<std::size_t>(std::clamp(at, 0.0, last));
}

const state_outline* state_map::state_at(geo_point place) const
{
    if (m_edges.empty() || !std::isfinite(place.lon) || !std::isfinite(place.lat)) return nullptr;
    // Here north is the top of the last strip, which is at or above the outlines' northernmost
    // point.
    const double south = m_south, north = m_south + m_strip_height * static_cast<double>(m_strip_start.size() - 1);
    if (place.lat < south || place.lat > north) return nullptr;

    // Even-odd rule: a ray from the place towards the east crosses each state's outline an odd
    // number of times when the place is inside. One parity bit per state (the map holds at most
    // max_states).
    std::uint64_t inside = 0;
    const std::size_t strip = strip_of(place.lat);
    for (std::uint32_t k = m_strip_start[strip]; k < m_strip_start[strip + 1]; ++k) {
        const edge& e = m_edges[m_strip_edges[k]];
        // An edge counts only when the place's latitude lies above one end and at or below the
        // other. This way a vertex on the ray is counted once, a horizontal edge is never counted,
        // and the division below always has a non-zero divisor.
        if ((e.a.lat > place.lat) == (e.b.lat > place.lat)) continue;
        const double crossing = e.a.lon + (place.lat - e.a.lat) * (e.b.lon - e.a.lon) / (e.b.lat - e.a.lat);
        if (place.lon < crossing) inside ^= std::uint64_t{1} << e.state;
    }
    if (inside == 0) return nullptr;
    // countr_zero picks the lowest-indexed state with odd parity, so a place inside overlapping
    // outlines goes to the state listed first.
    return &m_states[static_cast<std::size_t>(std::countr_zero(inside))];
}

// Checks every edge of every ring, including the closing edge, without using the strips; it gives
// infinity for a state with no rings.
double state_map::distance_to_edge_km(geo_point place, const state_outline& state) const
{
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& ring : state.rings)
        for (std::size_t i = 0; i < ring.size(); ++i)
            nearest = std::min(nearest, segment_distance_km(place, ring[i], ring[(i + 1) % ring.size()]));
    return nearest;
}

const state_outline* state_map::area_state_near(geo_point place, double max_km) const
{
    const state_outline* holder = state_at(place);
    // A neighbour (area 0) that holds the place does not end the search.
    if (holder && holder->area > 0) return holder;
    if (!std::isfinite(place.lon) || !std::isfinite(place.lat)) return nullptr;
    const state_outline* nearest = nullptr;
    // Starting at max_km and using <= lets a state exactly max_km away qualify; on a tie, the
    // later state wins.
    double nearest_km = max_km;
    const double reach = max_km / km_per_degree;
    for (const state_outline& state : m_states) {
        if (state.area == 0) continue;
        // Only states whose rings come within reach of the place in latitude and longitude.
        const bool near = std::any_of(state.rings.begin(), state.rings.end(), [&](const auto& ring) {
            return std::any_of(ring.begin(), ring.end(), [&](geo_point p) {
                // This is a cheap pre-filter on the ring's points. For example, max_km 5 gives a
                // reach of 0.045°, so a point must lie within ±0.545° in both latitude and
                // longitude.
                return std::abs(p.lat - place.lat) <= reach + 0.5 && std::abs(p.lon - place.lon) <= reach + 0.5;
            });
        });
        if (!near) continue;
        const double km = distance_to_edge_km(place, state);
        if (km <= nearest_km) {
            nearest_km = km;
            nearest = &state;
        }
    }
    return nearest;
}

std::vector<state_outline> read_state_outlines(const std::filesystem::path& path)
{
    line_file in(path);
    std::string_view head = in.line();
    // The count is bounded by max_states, so building a state_map from a file that has been read
    // never throws for capacity.
    std::vector<state_outline> states(static_cast<std::size_t>(in.integer(head, 0, state_map::max_states)));
    for (state_outline& state : states) {
        std::string_view line = in.line();
        state.abbreviation = std::string(in.field(line));
        state.ibge_code = in.integer(line, 0, 99);
        state.area = in.integer(line, 0, area_count);
        state.label.lon = in.number(line);
        state.label.lat = in.number(line);
        state.rings.resize(static_cast<std::size_t>(in.integer(line, 0, 100000)));
        state.name = line_file::rest(line);
        for (auto& ring : state.rings) {
            std::string_view size_line = in.line();
            ring.resize(static_cast<std::size_t>(in.integer(size_line, 0, 10000000)));
            for (geo_point& p : ring) {
                std::string_view point = in.line();
                // The coordinates are whole ten-thousandths of a degree, so −350000 becomes
                // −35.0°.
                p.lon = in.integer(point, -1800000, 1800000) * 1e-4;
                p.lat = in.integer(point, -900000, 900000) * 1e-4;
            }
        }
    }
    return states;
}

state_map read_state_map(const std::filesystem::path& path)
{
    return state_map(read_state_outlines(path));
}

} // namespace engine
