// series.h: the monthly temperature series of one place over the years of the anomaly file.
//
// The anomaly file "tsm_tropical.txt" in app_dir holds a count M, then M records of three items:
// the sea-surface temperature anomaly (°C), the year and the month (1..12).
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/app_state.h"

namespace engine {

inline constexpr std::string_view year_picture = "###0";
inline constexpr std::string_view series_month_picture = "#00";
inline constexpr std::string_view series_temperature_picture = "###0.00";

/// Shows the report just written: the viewer reads report_dir / "dados.txt" back. Whatever it throws
/// ends the run that called it.
using show_report_fn = std::function<void()>;

/// Reads app_dir / "tsm_tropical.txt" into the anomaly series.
/// @throws data_error when the file is missing, holds fewer rows than its count or more than 2000
/// (at row 2001), an anomaly or year that is not a number, or a month outside 1..12.
void read_sst_series(app_state& state);

/// Fills the series table for rows 1..count: the model of each row's month with the row's anomaly
/// added, for all three kinds. lon, lat: decimal degrees, negative west and south; alt: metres.
/// @throws data_error when a temperature comes out infinite or not a number; the rows stored
/// before it stay.
void estimate_series(app_state& state, double lon, double lat, double alt);

/// Writes report_dir / "dados.txt" anew: the area, the place (coordinates printed exactly as typed)
/// and a row per year and month. @throws data_error when the file cannot be created or written.
void write_series_report(const app_state& state, std::string_view name, std::string_view lon_text,
                         std::string_view lat_text, std::string_view alt_text);

/// The series report as write_series_report writes it, laid out by out (a report_writer or a
/// report_text: the command line lays it out on its own output, without a report file).
template <class Printer>
void print_series_report(Printer& out, const app_state& state, std::string_view name, std::string_view lon_text,
                         std::string_view lat_text, std::string_view alt_text);

class report_writer;
class report_text;
extern template void print_series_report(report_writer&, const app_state&, std::string_view, std::string_view,
                                         std::string_view, std::string_view);
extern template void print_series_report(report_text&, const app_state&, std::string_view, std::string_view,
                                         std::string_view, std::string_view);

/// The series estimation of one place: converts the typed coordinates (point as the decimal
/// separator), reads the anomaly file, estimates, writes the report and calls show_report, the
/// report folder's lock held from the writing until show_report returns. Any failure ends the run
/// with the error, every file it opened closed; the report is replaced only when written whole,
/// and nothing else is rolled back.
/// @throws data_error when a coordinate text is not a number or the place is not on the Earth
/// (is_plausible_place), when the name is no name (check_typed_name), and as the steps above.
void run_series_estimate(app_state& state, std::string_view lon_text, std::string_view lat_text,
                         std::string_view alt_text, std::string_view name, const show_report_fn& show_report);

} // namespace engine
