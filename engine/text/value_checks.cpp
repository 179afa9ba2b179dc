// value_checks.cpp: the values a run accepts: places on the Earth and temperatures that are numbers.
#include "engine/text/value_checks.h"

#include <cmath>
#include <string>

#include "engine/text/text.h"

namespace engine {

bool is_plausible_place(double lon, double lat, double alt)
{
    // Written so that NaN, which fails every comparison, is refused too.
    return std::fabs(lon) <= max_abs_longitude && std::fabs(lat) <= max_abs_latitude && alt >= lowest_altitude &&
           alt <= highest_altitude;
}

data_error implausible_place(double lon, double lat, double alt, std::string_view where)
{
    return data_error(data_problem::malformed, std::string(where) + ": nenhum lugar da Terra tem longitude " +
                                                   format_shortest(lon) + ", latitude " + format_shortest(lat) +
                                                   " e altitude " + format_shortest(alt));
}

data_error non_finite_temperature(double temperature, std::string_view where)
{
    return data_error(data_problem::malformed,
                      std::string(where) + ": a temperatura estimada é " + format_shortest(temperature));
}

void check_typed_name(std::string_view name)
{
    if (const std::string problem = name_problem(name); !problem.empty())
        throw data_error(data_problem::malformed, "nome digitado: " + problem);
}

} // namespace engine
