// value_checks.cpp: the values a run accepts: places on the Earth and temperatures that are numbers.
#include "engine/value_checks.h"

#include <cmath>
#include <string>

#include "engine/text.h"

namespace engine {

bool is_plausible_place(double lon, double lat, double alt)
{
    // Written so that NaN, which fails every comparison, is refused too.
    return std::fabs(lon) <= max_abs_longitude && std::fabs(lat) <= max_abs_latitude && alt >= lowest_altitude &&
           alt <= highest_altitude;
}

data_error implausible_place(double lon, double lat, double alt, std::string_view where)
{
    return data_error(std::string(where) + ": no place on the Earth has longitude " + format_shortest(lon) +
                      ", latitude " + format_shortest(lat) + " and altitude " + format_shortest(alt));
}

data_error non_finite_temperature(double temperature, std::string_view where)
{
    return data_error(std::string(where) + ": the estimated temperature is " + format_shortest(temperature));
}

} // namespace engine
