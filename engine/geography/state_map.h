// state_map.h: the states of the Northeast of Brazil and their neighbours as outlines in degrees,
// and which state holds a place.
//
// The outline file "ne_states.txt" (in app_dir) holds the number of states, then for each state a
// line "abbreviation IBGE-code area label-longitude label-latitude ring-count name" and for each of
// its rings the number of points followed by a line "longitude latitude" per point, in whole
// ten-thousandths of a degree (integers read much faster than decimals: the main window reads the
// file at start). area is 1..3 for the program's areas and 0 for a neighbouring state drawn on the
// maps only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Name of the state outline file in app_dir.
inline constexpr std::string_view state_outline_file_name = "ne_states.txt";

/// A place in decimal degrees, negative west and south.
struct geo_point
{
    double lon = 0;
    double lat = 0;
};

/// Distance in km between a place and the segment from a to b, on a plane tangent at the place
/// (longitudes shrunk by the cosine of its latitude): accurate to well under 1 % at the few hundred
/// kilometres it is used for.
double segment_distance_km(geo_point p, geo_point a, geo_point b);

struct state_outline
{
    std::string abbreviation;                  ///< "MA", "CE", ...
    int ibge_code = 0;                         ///< 21 (MA) .. 29 (BA) for the Northeast
    int area = 0;                              ///< 1..3, or 0 for a neighbouring state
    geo_point label;                           ///< where the maps write the abbreviation
    std::string name;                          ///< "Maranhão"
    std::vector<std::vector<geo_point>> rings; ///< closed rings; a place inside an odd number is inside
};

class state_map
{
public:
    static constexpr int max_states = 64;

    state_map() = default;
    /// @throws data_error for more than max_states states.
    explicit state_map(std::vector<state_outline> states);

    const std::vector<state_outline>& states() const { return m_states; }

    /// The state whose outline holds the place, or nullptr. A place on a border shared by two
    /// states goes to one of them.
    const state_outline* state_at(geo_point place) const;

    /// The state of one of the program's areas that holds the place, or, failing that, the one
    /// whose outline passes nearest, when it passes within max_km: the outlines are simplified
    /// (to about 1 km), so a seat on the coast or on a border may fall just outside its state.
    /// nullptr when there is none.
    const state_outline* area_state_near(geo_point place, double max_km) const;

    /// Distance in km from the place to the nearest edge of state, along the surface of a sphere
    /// (accurate to well under 1 % at the distances of a few kilometres this is used for).
    double distance_to_edge_km(geo_point place, const state_outline& state) const;

private:
    struct edge
    {
        geo_point a, b;
        std::uint32_t state;
    };

    // Edges are sorted into strips of latitude, so the ray test of a place looks only at the few
    // edges that cross its latitude.
    std::size_t strip_of(double lat) const;

    std::vector<state_outline> m_states;
    std::vector<edge> m_edges;
    std::vector<std::uint32_t> m_strip_start; ///< edges of strip i: m_strip_edges[start[i] .. start[i + 1])
    std::vector<std::uint32_t> m_strip_edges;
    double m_south = 0;
    double m_strip_height = 1;
};

/// The states of the outline file at path, for drawing.
/// @throws data_error when it is missing, unreadable or malformed.
std::vector<state_outline> read_state_outlines(const std::filesystem::path& path);

/// The outline file at path, ready to tell which state holds a place. @throws data_error as
/// read_state_outlines.
state_map read_state_map(const std::filesystem::path& path);

} // namespace engine
