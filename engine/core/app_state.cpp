// app_state.cpp: start-up values and selection of area and month.
#include "engine/core/app_state.h"

#include <stdexcept>
#include <string>

namespace engine {

// Month is set directly, but the area goes through select_area, so area_code always comes from
// area_table's row for area 2.
void init_app_state(app_state& state, const std::filesystem::path& app_dir, const std::filesystem::path& report_dir)
{
    state.app_dir = app_dir;
    // An empty report_dir means the report is written beside the data files, in app_dir.
    state.report_dir = report_dir.empty() ? app_dir : report_dir;
    state.month = 0;
    select_area(state, 2);
}

void select_area(app_state& state, int area)
{
    // The check comes before any write, so a rejected area leaves area and area_code as they were;
    // area 0 is refused although area_table has a row 0.
    if (area < 1 || area > area_count) throw std::out_of_range("area " + std::to_string(area));
    state.area = area;
    state.area_code = std::string(area_table[static_cast<std::size_t>(area)].code);
}

void select_month(app_state& state, int month)
{
    if (month < 0 || month > month_count) throw std::out_of_range("month " + std::to_string(month));
    state.month = month;
}

} // namespace engine
