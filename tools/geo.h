// geo.h: distances on the Earth's surface.
#pragma once

#include "tools/station_normals.h"

namespace data_tools {

/// Great-circle distance in km between two places (altitude ignored).
double distance_km(const position& a, const position& b);

} // namespace data_tools
