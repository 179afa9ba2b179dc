// station_lists.h: the station files of the three areas, made from the national water agency's
// inventory of rain gauges.
//
// A station file holds a count, then one line per station: longitude, latitude, altitude, the
// station's code (the extra value), the IBGE code of its state (the fifth value) and its name.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/station_normals.h"

namespace data_tools {

/// Most stations a station file may hold: the capacity of the program's location list.
inline constexpr std::size_t max_stations = 500;

/// One rain gauge of the inventory.
struct rain_gauge
{
    long code = 0;    ///< ANA station code (written with 8 digits)
    std::string name; ///< as given
    std::string uf;   ///< state, two letters
    position place;
};

/// IBGE code of a state of the Northeast (MA 21 .. BA 29); 0 for any other.
int state_ibge_code(std::string_view uf);

/// Area 1..3 of a state of the Northeast; 0 for any other.
int area_of_state(std::string_view uf);

/// Above 0 m (0 marks a missing value in the inventory) and at most 2,000 m, about the highest
/// ground of the Northeast.
bool plausible_altitude(double alt_m);

/// The rain gauges (class "Pluviometric") of the nine states that have coordinates and a plausible
/// altitude, in the file's order. @throws tool_error when the file is missing or malformed.
std::vector<rain_gauge> read_rain_gauges(const std::filesystem::path& csv);

/// At most max_count gauges spread evenly: each next one is the gauge farthest from those already
/// taken (ties to the lower code), starting from the lowest code. Returned in code order.
std::vector<rain_gauge> thin_evenly(const std::vector<rain_gauge>& gauges, std::size_t max_count);

/// The gauges of an area's states that lie within max_distance_km of one of the places where the
/// surface was fitted (elsewhere, such as an ocean island, it would only extrapolate), thinned to
/// max_stations.
std::vector<rain_gauge> area_station_list(const std::vector<rain_gauge>& gauges, int area,
                                          const std::vector<position>& fitted_places, double max_distance_km);

/// The text of a station file, lines ending in CR LF.
std::string station_file_text(const std::vector<rain_gauge>& gauges);

} // namespace data_tools
