// place_texts.h: the words the page shows about an estimate, as the desktop window words them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/model/place_climate.h"

namespace web {

/// A coordinate as the page's boxes show it: at most seven significant digits, no trailing zeros.
std::string coordinate_text(double value);

/// coordinate_text with a degree sign.
std::string degrees_text(double value);

/// "longitude 48º - 41º W, latitude 8º - 1º S, altitude 0 - 200 m": the limits of area 1..3 in the
/// words of the series window's captions.
std::string limits_text(int area);

/// One line per reason the estimate extrapolates (higher or lower than every fitting station,
/// far from them, outside the area's limits, no fitting stations known); none when it does not.
std::vector<std::string> warning_lines(const engine::place_checks& checks, int area);

/// What is said when there is no warning: where the place lies among the fitting stations.
std::string no_warning_text(const engine::place_checks& checks);

/// "Campina Grande (PB): -35.88386°, -7.2215°, 540 m", the charts' title; without a name, the
/// coordinates alone.
std::string place_title(std::string_view name, double lon, double lat, double alt);

} // namespace web
