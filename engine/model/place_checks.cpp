// place_checks.cpp: which state and area a place lies in, and why an estimate there may be doubtful.
#include "engine/model/place_checks.h"

#include "engine/core/area_limits.h"

namespace engine {

const state_outline* state_of_place(const state_map& map, double lon, double lat)
{
    const geo_point place{lon, lat};
    if (const state_outline* near = map.area_state_near(place, state_tolerance_km)) return near;
    return map.state_at(place);
}

std::string_view estimate_warning(int area, const state_outline* state, bool states_known, double lon, double lat,
                                  double alt)
{
    const bool outside_limits = !series_limits[static_cast<std::size_t>(area)].contains(lon, lat, alt);
    const bool outside_states = states_known && (state == nullptr || state->area != area);
    if (outside_limits && outside_states) return outside_both_warning;
    if (outside_limits) return outside_limits_warning;
    if (outside_states) return outside_states_warning;
    return {};
}

} // namespace engine
