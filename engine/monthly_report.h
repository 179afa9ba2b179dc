// monthly_report.h: the report of a station or point estimation.
#pragma once

#include "engine/app_state.h"

namespace engine {

inline constexpr std::string_view coordinate_picture = "###00.00";     ///< longitude, latitude
inline constexpr std::string_view altitude_picture = "###0000.00";     ///< altitude
inline constexpr std::string_view temperature_picture = "  ####00.00"; ///< monthly temperatures

/// Writes report_dir / "dados.txt" anew: the area, a heading, then one section per kind (mean,
/// maximum, minimum) with a line per location 1..count, holding all twelve months when month is
/// 0, or the selected month's value followed by " |" otherwise.
/// @throws data_error when the file cannot be created or written.
void write_monthly_report(const app_state& state);

} // namespace engine
