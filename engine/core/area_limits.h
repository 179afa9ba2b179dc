// area_limits.h: the coordinate limits of each area, within which the series of a place is
// estimated and outside which an estimate extrapolates.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/app_state.h"

namespace engine {

/// Limits of one coordinate in an area, in whole units of 1 / units_per_value (hundredths of a
/// degree, tenths of a metre), ends included; caption is the text the series window adds to the
/// coordinate's group box.
struct coordinate_limits
{
    std::string_view caption;
    int minimum;
    int maximum;
    int units_per_value;

    constexpr double lowest() const { return static_cast<double>(minimum) / units_per_value; }
    constexpr double highest() const { return static_cast<double>(maximum) / units_per_value; }
    constexpr bool contains(double value) const { return value >= lowest() && value <= highest(); }
};

/// Longitude, latitude (decimal degrees, negative west and south) and altitude (metres) limits.
struct area_limits
{
    coordinate_limits longitude, latitude, altitude;

    /// True when all three coordinates lie within their limits.
    constexpr bool contains(double lon, double lat, double alt) const
    {
        return longitude.contains(lon) && latitude.contains(lat) && altitude.contains(alt);
    }
};

/// Areas 1..3; element 0 is empty and never used.
inline constexpr std::array<area_limits, area_count + 1> series_limits{{
    {{"", 0, 0, 100}, {"", 0, 0, 100}, {"", 0, 0, 10}},
    {{" (48º - 41º W)", -4800, -4100, 100}, {" (8º - 1º S)", -800, -100, 100}, {" (0 - 200 m)", 0, 2000, 10}},
    {{" (42º - 33º W)", -4200, -3300, 100}, {" (10º - 2º S)", -1000, -200, 100}, {" (0 - 1100 m)", 0, 11000, 10}},
    {{" (44º - 35º W)", -4400, -3500, 100}, {" (18º - 9º S)", -1800, -900, 100}, {" (0 - 1300 m)", 0, 13000, 10}},
}};

} // namespace engine
