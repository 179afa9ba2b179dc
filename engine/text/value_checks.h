// value_checks.h: the values a run accepts: places on the Earth and temperatures that are numbers.
#pragma once

#include <string_view>

#include "engine/text/errors.h"

namespace engine {

/// Limits of a place anywhere a station or point can be: longitude -180..180 and latitude -90..90
/// (decimal degrees), altitude -500..9000 m, ends included.
inline constexpr double max_abs_longitude = 180;
inline constexpr double max_abs_latitude = 90;
inline constexpr double lowest_altitude = -500;
inline constexpr double highest_altitude = 9000;

/// True when lon, lat and alt are finite and within the limits above.
bool is_plausible_place(double lon, double lat, double alt);

/// The error for a place that is not plausible, naming where it was found (a file and record, or a
/// typed place): an absurd number would otherwise be printed as a report of garbage.
data_error implausible_place(double lon, double lat, double alt, std::string_view where);

/// The error for an estimated temperature (°C) that is infinite or not a number, as coefficients
/// near the limits of double give, naming where.
data_error non_finite_temperature(double temperature, std::string_view where);

/// Checks a name typed for a place (a series, the place window's report) as a name read from a
/// file is checked (name_problem): at most max_name_chars characters, no control character.
/// @throws data_error naming the problem.
void check_typed_name(std::string_view name);

} // namespace engine
