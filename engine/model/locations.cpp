// locations.cpp: station and point lists, and their monthly estimates.
#include "engine/files/folders.h"
#include "engine/model/locations.h"

#include <climits>
#include <cmath>

#include "engine/files/list_reader.h"
#include "engine/model/coefficients.h"
#include "engine/text/errors.h"
#include "engine/text/value_checks.h"

namespace engine {

namespace {

// Chooses the record layout: stations carry two more items between altitude and name.
enum class list_kind { stations, points };

// make_room runs before anything is read, and entries are filled from index 1. The capacity is
// checked as each record is reached, so a count over max_locations throws at record max_locations
// + 1.
void read_location_list(location_list& list, const std::filesystem::path& path, list_kind kind)
{
    list_reader in(path);
    list.make_room();
    list.count = in.next_integer(0, INT_MAX);
    for (int i = 1; i <= list.count; ++i) {
        if (i > max_locations)
            throw data_error(data_problem::over_capacity, path,
                             path.string() + ": mais de " + std::to_string(max_locations) + " locais");
        const auto at = static_cast<std::size_t>(i);
        list.lon[at] = in.next_number();
        list.lat[at] = in.next_number();
        list.alt[at] = in.next_number();
        // The place is checked before the remaining items of the record are read.
        if (!is_plausible_place(list.lon[at], list.lat[at], list.alt[at]))
            throw implausible_place(list.lon[at], list.lat[at], list.alt[at],
                                    path.string() + ", registro " + std::to_string(i));
        if (kind == list_kind::stations) {
            list.extra[at] = in.next_item();
            // Read only to move the reader past it.
            in.next_item(); // the fifth value is not used
        }
        list.name[at] = in.next_name();
    }
}

} // namespace

void read_station_list(app_state& state, std::string_view file_name)
{
    read_location_list(state.locations, data_file_path(state, file_name), list_kind::stations);
}

void read_point_list(app_state& state, const std::filesystem::path& path)
{
    read_location_list(state.locations, path, list_kind::points);
}

// Stores estimates.at(kind, month, i) for each location, kind and month in that order. The first
// non-finite value throws, naming the location's 1-based index.
void estimate_locations(app_state& state)
{
    const location_list& list = state.locations;
    for (int i = 1; i <= list.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        for (int kind = 1; kind <= kind_count; ++kind)
            for (int month = 1; month <= month_count; ++month) {
                const double t =
                    evaluate_model(state.coefficients, kind, month, list.lon[at], list.lat[at], list.alt[at]);
                if (!std::isfinite(t)) throw non_finite_temperature(t, "local " + std::to_string(i));
                state.estimates.at(kind, month, i) = t;
            }
    }
}

} // namespace engine
