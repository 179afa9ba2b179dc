// place_checks.h: which state and area a place lies in, and why an estimate there may be doubtful.
#pragma once

#include <string_view>

#include "engine/geography/state_map.h"

namespace engine {

/// How far outside the outlines (km) a place still counts as lying in a state: the outlines are
/// simplified to about 1 km, so a seat on the coast or on a border may fall just outside its own.
inline constexpr double state_tolerance_km = 5;

/// Why an estimate may be doubtful; the texts of the "aviso" column.
inline constexpr std::string_view outside_limits_warning = "fora dos limites de coordenadas da área";
inline constexpr std::string_view outside_states_warning = "fora dos estados da área";
inline constexpr std::string_view outside_both_warning = "fora dos limites de coordenadas e dos estados da área";

/// The state a place lies in: the state of areas 1..3 that holds it or passes within
/// state_tolerance_km of it; else the neighbouring state (area 0) that holds it; else nullptr.
/// lon, lat: decimal degrees, negative west and south.
const state_outline* state_of_place(const state_map& map, double lon, double lat);

/// Why an estimate with the coefficients of area (1..3) is doubtful at a place: outside the
/// area's coordinate limits (those of the series window, lon and lat in degrees, alt in metres),
/// outside the area's states, or both; empty when it is neither. state is the place's state from
/// state_of_place (nullptr: outside every state); states_known is false when no outlines were
/// available, and then only the limits are checked.
std::string_view estimate_warning(int area, const state_outline* state, bool states_known, double lon, double lat,
                                  double alt);

} // namespace engine
