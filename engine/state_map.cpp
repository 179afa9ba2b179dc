// state_map.cpp: the states of the Northeast and their neighbours, and which state holds a place.
#include "engine/state_map.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <fstream>
#include <cstring>
#include <limits>

#include "engine/errors.h"

namespace engine {

namespace {

// Latitude band height of the edge index: a place tests only the edges whose latitude span meets
// its own band.
constexpr double strip_height_degrees = 0.01;
constexpr double km_per_degree = 111.195; // on a sphere of the Earth's mean radius, 6,371 km

// Reads the outline file line by line, each line split at spaces.
class outline_text
{
public:
    outline_text(std::string bytes, const std::filesystem::path& path) : m_bytes(std::move(bytes)), m_path(path) {}

    // The next line without its line end.
    std::string_view line()
    {
        if (m_at >= m_bytes.size()) {
            // Counted first, so the error names the line that was expected, one past the last one
            // read.
            ++m_line; // the line that is missing
            fail("ends early");
        }
        const char* first = m_bytes.data() + m_at;
        const auto* end = static_cast<const char*>(std::memchr(first, '\n', m_bytes.size() - m_at));
        const std::size_t length = end ? static_cast<std::size_t>(end - first) : m_bytes.size() - m_at;
        m_at += length + (end ? 1 : 0);
        ++m_line;
        std::string_view text(first, length);
        // A carriage return before the line end is dropped, so files with CR LF line ends read the
        // same.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        return text;
    }

    // The next space-separated field of text, taken off its front.
    std::string_view field(std::string_view& text)
    {
        const std::size_t first = text.find_first_not_of(' ');
        // Only spaces separate fields, so a line of nothing but spaces has no field left.
        if (first == std::string_view::npos) fail("has too few fields");
        text.remove_prefix(first);
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view f = text.substr(0, end);
        text.remove_prefix(end);
        return f;
    }

    template <class Number> Number number(std::string_view& text)
    {
        const std::string_view f = field(text);
        Number value{};
        const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), value);
        // The whole field must be a number: "12x", or "1.5" read as an int, both fail.
        if (ec != std::errc() || end != f.data() + f.size()) fail("has a bad number \"" + std::string(f) + "\"");
        if constexpr (std::is_floating_point_v<Number>)
            if (!std::isfinite(value)) fail("has a bad number \"" + std::string(f) + "\"");
        return value;
    }

    [[noreturn]] void fail(const std::string& why) const
    {
        throw data_error(m_path.string() + ": line " + std::to_string(m_line) + " " + why);
    }

private:
    std::string m_bytes;
    std::filesystem::path m_path;
    std::size_t m_at = 0;
    int m_line = 0;
};

std::string read_bytes(const std::filesystem::path& path)
{
    std::error_code ec;
    // A directory or a missing path is refused before opening, with the same message as an open
    // failure.
    if (!std::filesystem::is_regular_file(path, ec)) throw data_error(path.string() + ": cannot open");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw data_error(path.string() + ": cannot open");
    std::string bytes;
    char block[64 * 1024];
    while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw data_error(path.string() + ": cannot read");
    return bytes;
}

// Distance in km between a place and a segment, on a plane tangent at the place (longitudes
// shrunk by the cosine of its latitude).
double segment_distance_km(geo_point p, geo_point a, geo_point b)
{
    // Degrees of longitude are scaled by cos(latitude), acos(-1) being π, so both axes are in
    // degrees of latitude.
    const double shrink = std::cos(p.lat * std::acos(-1.0) / 180);
    const double ax = (a.lon - p.lon) * shrink, ay = a.lat - p.lat;
    const double bx = (b.lon - p.lon) * shrink, by = b.lat - p.lat;
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    // t is the place's projection onto the segment, clamped to its ends. With the place at (0, 0)
    // and the segment from (1, −1) to (1, 1): dy 2, t 0.5, nearest point (1, 0), so 111.195 km.
    const double t = length2 > 0 ? std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(ax + t * dx, ay + t * dy) * km_per_degree;
}

} // namespace

state_map::state_map(std::vector<state_outline> states) : m_states(std::move(states))
{
    // state_at keeps one parity bit per state in a 64-bit word, so the count is capped before any
    // edge is built.
    if (m_states.size() > max_states) throw data_error("more than " + std::to_string(max_states) + " states");
    double south = std::numeric_limits<double>::max(), north = std::numeric_limits<double>::lowest();
    for (std::size_t s = 0; s < m_states.size(); ++s)
        for (const auto& ring : m_states[s].rings)
            for (std::size_t i = 0; i < ring.size(); ++i) {
                // The index wraps, so the last point joins the first and each ring closes whether
                // or not the file repeats its first point.
                const geo_point a = ring[i], b = ring[(i + 1) % ring.size()];
                if (a.lat == b.lat && a.lon == b.lon) continue;
                m_edges.push_back({a, b, static_cast<std::uint32_t>(s)});
                south = std::min(south, a.lat);
                north = std::max(north, a.lat);
            }
    // With no edges the strip index stays empty, and state_at checks m_edges before touching it.
    if (m_edges.empty()) return;
    m_south = south;
    m_strip_height = strip_height_degrees;
    // One strip more than the span divides into, so the northernmost vertex has a strip: a span
    // from −10 to −1 gives 900, so there are 901 strips.
    const std::size_t strips = static_cast<std::size_t>((north - south) / m_strip_height) + 1;

    // Two passes: count the edges of every strip, then fill them in (compressed rows).
    m_strip_start.assign(strips + 1, 0);
    const auto span = [&](const edge& e) {
        return std::pair{strip_of(std::min(e.a.lat, e.b.lat)), strip_of(std::max(e.a.lat, e.b.lat))};
    };
    for (const edge& e : m_edges) {
        const auto [first, last] = span(e);
        // Counts go one slot up, so the running sum below leaves each strip's start at i and its
        // end at i + 1.
        for (std::size_t i = first; i <= last; ++i) ++m_strip_start[i + 1];
    }
    for (std::size_t i = 0; i < strips; ++i) m_strip_start[i + 1] += m_strip_start[i];
    m_strip_edges.resize(m_strip_start.back());
    std::vector<std::uint32_t> filled(m_strip_start.begin(), m_strip_start.end() - 1);
    for (std::size_t k = 0; k < m_edges.size(); ++k) {
        const auto [first, last] = span(m_edges[k]);
        // An edge is listed in every strip its latitude span touches, so a long edge appears many
        // times.
        for (std::size_t i = first; i <= last; ++i) m_strip_edges[filled[i]++] = static_cast<std::uint32_t>(k);
    }
}

std::size_t state_map::strip_of(double lat) const
{
    // Latitudes outside the indexed span are clamped to the first or last strip; size − 2 is the
    // last strip's number.
    const double at = std::floor((lat - m_south) / m_strip_height);
    const double last = static_cast<double>(m_strip_start.size() - 2);
    return static_cast<std::size_t>(std::clamp(at, 0.0, last));
}

const state_outline* state_map::state_at(geo_point place) const
{
    if (m_edges.empty() || !std::isfinite(place.lon) || !std::isfinite(place.lat)) return nullptr;
    const double south = m_south, north = m_south + m_strip_height * static_cast<double>(m_strip_start.size() - 1);
    if (place.lat < south || place.lat > north) return nullptr;

    // Even-odd rule: a ray from the place towards the east crosses each state's outline an odd
    // number of times when the place is inside. One parity bit per state (the map holds at most
    // max_states).
    std::uint64_t inside = 0;
    const std::size_t strip = strip_of(place.lat);
    for (std::uint32_t k = m_strip_start[strip]; k < m_strip_start[strip + 1]; ++k) {
        const edge& e = m_edges[m_strip_edges[k]];
        // An edge counts only when one end is above the place's latitude and the other is not.
        // Horizontal edges never count, so the division below never divides by zero.
        if ((e.a.lat > place.lat) == (e.b.lat > place.lat)) continue;
        const double crossing = e.a.lon + (place.lat - e.a.lat) * (e.b.lon - e.a.lon) / (e.b.lat - e.a.lat);
        // An edge crossing the ray east of the place flips its state's bit; a second crossing of
        // the same state's rings flips it back.
        if (place.lon < crossing) inside ^= std::uint64_t{1} << e.state;
    }
    if (inside == 0) return nullptr;
    // When more than one bit is set, the state with the lowest index wins.
    return &m_states[static_cast<std::size_t>(std::countr_zero(inside))];
}

double state_map::distance_to_edge_km(geo_point place, const state_outline& state) const
{
    double nearest = std::numeric_limits<double>::infinity();
    // Every segment of every ring is measured without the strip index; a state with no rings gives
    // infinity.
    for (const auto& ring : state.rings)
        for (std::size_t i = 0; i < ring.size(); ++i)
            nearest = std::min(nearest, segment_distance_km(place, ring[i], ring[(i + 1) % ring.size()]));
    return nearest;
}

const state_outline* state_map::area_state_near(geo_point place, double max_km) const
{
    const state_outline* holder = state_at(place);
    // A place inside a state of area 0 is treated like one outside every state: the nearest area
    // state is searched for.
    if (holder && holder->area > 0) return holder;
    if (!std::isfinite(place.lon) || !std::isfinite(place.lat)) return nullptr;
    const state_outline* nearest = nullptr;
    // Starting at max_km keeps only states within that distance; with <=, a tie goes to the state
    // later in the list.
    double nearest_km = max_km;
    const double reach = max_km / km_per_degree;
    for (const state_outline& state : m_states) {
        if (state.area == 0) continue;
        // Only states whose rings come within reach of the place in latitude and longitude.
        const bool near = std::any_of(state.rings.begin(), state.rings.end(), [&](const auto& ring) {
            return std::any_of(ring.begin(), ring.end(), [&](geo_point p) {
                // A quick filter on the vertices, with half a degree of margin on each axis and
                // longitudes not scaled by latitude.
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
    outline_text in(read_bytes(path), path);
    std::string_view head = in.line();
    const int count = in.number<int>(head);
    if (count < 0 || count > state_map::max_states) in.fail("has a bad state count");
    std::vector<state_outline> states(static_cast<std::size_t>(count));
    for (state_outline& state : states) {
        std::string_view line = in.line();
        state.abbreviation = std::string(in.field(line));
        state.ibge_code = in.number<int>(line);
        state.area = in.number<int>(line);
        if (state.area < 0 || state.area > 3) in.fail("has an area outside 0..3");
        state.label.lon = in.number<double>(line);
        state.label.lat = in.number<double>(line);
        const int rings = in.number<int>(line);
        if (rings < 0 || rings > 100000) in.fail("has a bad ring count");
        // Whatever follows the ring count, spaces included, is the state's name, which may be
        // empty.
        const std::size_t name = line.find_first_not_of(' ');
        state.name = name == std::string_view::npos ? std::string() : std::string(line.substr(name));
        state.rings.resize(static_cast<std::size_t>(rings));
        for (auto& ring : state.rings) {
            std::string_view size_line = in.line();
            const int points = in.number<int>(size_line);
            if (points < 0 || points > 10000000) in.fail("has a bad point count");
            ring.resize(static_cast<std::size_t>(points));
            for (geo_point& p : ring) {
                std::string_view point = in.line();
                // Coordinates are whole ten-thousandths of a degree: -350000 gives -35.0.
                p.lon = in.number<int>(point) * 1e-4;
                p.lat = in.number<int>(point) * 1e-4;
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
