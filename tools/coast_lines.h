// coast_lines.h: the coast as the refined estimate's coast term measures it: the edges of the
// outlines of the areas' states that face the sea.
#pragma once

#include <vector>

#include "engine/geography/state_map.h"

namespace data_tools {

/// How far to either side of an edge's middle the sea is looked for, km: beyond the few hundred
/// metres by which the simplified outlines of two neighbouring states may miss each other.
inline constexpr double sea_probe_km = 1.5;

/// The coast the refined estimate measures distances to is the sea-facing edges simplified to
/// this (km): the coast term varies over tens of kilometres, and a coast of fewer, longer edges is
/// quicker to search.
inline constexpr double coast_tolerance_km = 1;

/// The edges of the states of the areas (area 1..3) in map that have the sea on one side: a point
/// sea_probe_km from the middle of the edge, on one side or the other, lies in no state of map
/// (which holds the neighbouring states too, so a border with one of them is no coast). Runs of
/// such edges along a ring are joined into lines, in the ring's order.
std::vector<std::vector<engine::geo_point>> sea_facing_lines(const engine::state_map& map);

/// The lines simplified (Douglas and Peucker's way) so that no point left out lies farther than
/// tolerance_km from the line kept; each line keeps its ends (a closed line, its first point and
/// the point farthest from it). Lines that shrink to a single point are dropped.
std::vector<std::vector<engine::geo_point>> simplified_lines(const std::vector<std::vector<engine::geo_point>>& lines,
                                                             double tolerance_km);

/// The total length of lines, km.
double lines_length_km(const std::vector<std::vector<engine::geo_point>>& lines);

} // namespace data_tools
