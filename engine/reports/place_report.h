// place_report.h: the report of one place, as a point run of a file holding only it writes it.
#pragma once

#include <string_view>

#include "engine/core/app_state.h"

namespace engine {

/// Writes report_dir / "dados.txt" anew with the monthly report, all months, of the one place as a
/// point run of a file holding only it would (area selected, month "Todos"): the area's display
/// name, the headings and a line per kind. name is trimmed of outer spaces as a point file's
/// name is. state gives app_dir and report_dir; its tables are left alone.
/// @throws data_error when the report cannot be written.
void write_place_report(const app_state& state, int area, const coef_table& table, double lon, double lat, double alt,
                        std::string_view name);

} // namespace engine
