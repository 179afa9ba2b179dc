// geo.cpp: distances on the Earth's surface.
#include "tools/geo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace data_tools {

// The haversine form: h is the squared half chord between the two points on a unit sphere, scaled
// by a mean Earth radius of 6371 km.
double distance_km(const position& a, const position& b)
{
    constexpr double earth_radius_km = 6371.0;
    constexpr double rad = std::numbers::pi / 180;
    const double dlat = (b.lat - a.lat) * rad;
    const double dlon = (b.lon - a.lon) * rad;
    const double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
                     std::cos(a.lat * rad) * std::cos(b.lat * rad) * std::sin(dlon / 2) * std::sin(dlon / 2);
    // Clamping to 1 keeps asin defined when rounding lifts h just past 1 for nearly antipodal
    // points.
    return 2 * earth_radius_km * std::asin(std::min(1.0, std::sqrt(h)));
}

} // namespace data_tools
