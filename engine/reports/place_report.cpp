// place_report.cpp: the report of one place.
#include "engine/reports/place_report.h"

#include <memory>
#include <string>

#include "engine/model/locations.h"
#include "engine/reports/monthly_report.h"
#include "engine/text/value_checks.h"

namespace engine {

namespace {

std::string trimmed(std::string_view text)
{
    // Only spaces are trimmed, not tabs; a name made only of spaces becomes empty.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

} // namespace

void write_place_report(const app_state& state, int area, const coef_table& table, double lon, double lat, double alt,
                        std::string_view name)
{
    check_typed_name(trimmed(name));
    // A state record of its own, so the program's tables stay as they are.
    const auto report = std::make_unique<app_state>();
    report->app_dir = state.app_dir;
    report->report_dir = state.report_dir;
    // The area comes from the argument rather than from state, and month 0 selects all months, as
    // the header describes.
    select_area(*report, area);
    report->month = 0;
    report->coefficients = table;
    location_list& list = report->locations;
    // The place is filled in as entry 1 of a list of count 1 before estimate_locations reads the
    // list and write_monthly_report prints it.
    list.make_room();
    list.count = 1;
    list.lon[1] = lon;
    list.lat[1] = lat;
    list.alt[1] = alt;
    list.name[1] = trimmed(name);
    estimate_locations(*report);
    write_monthly_report(*report);
}

} // namespace engine
