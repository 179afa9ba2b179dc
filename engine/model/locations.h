// locations.h: station and point lists, and their monthly estimates.
//
// A station file (one per area, in app_dir) holds a count N, then N records of six items:
// longitude, latitude, altitude, an extra value (kept), a fifth value (dropped) and the name.
// A point file (anywhere, chosen by the user) holds a count N, then N records of four items:
// longitude, latitude, altitude and the name. The name runs to the end of its line.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/app_state.h"

namespace engine {

/// Reads app_dir / file_name into the location list (entries 1..N; higher entries untouched).
/// @throws data_error when the file is missing or unreadable, the count is not a whole number
/// from 0 up, a record has fewer items than needed or a text where a number belongs, a place is
/// not on the Earth (is_plausible_place), an item is longer than max_item_chars, or the count
/// passes the capacity of 500 (at record 501).
void read_station_list(app_state& state, std::string_view file_name);

/// Reads the point file at path into the location list, as read_station_list.
/// @throws data_error as read_station_list.
void read_point_list(app_state& state, const std::filesystem::path& path);

/// Estimates every kind and all twelve months for locations 1..count with the loaded coefficients.
/// @throws data_error when a temperature comes out infinite or not a number (coefficients near the
/// limits of double); the estimates stored before it stay.
void estimate_locations(app_state& state);

} // namespace engine
