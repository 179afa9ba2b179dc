// monthly_report.h: the report of a station or point estimation.
#pragma once

#include <string_view>

#include "engine/core/app_state.h"
#include "engine/files/report_text.h"
#include "engine/files/report_writer.h"
#include "engine/model/coefficients.h"

namespace engine {

inline constexpr std::string_view coordinate_picture = "###00.00";     ///< longitude, latitude
inline constexpr std::string_view altitude_picture = "###0000.00";     ///< altitude
inline constexpr std::string_view temperature_picture = "  ####00.00"; ///< monthly temperatures

/// Writes report_dir / "dados.txt" anew: the area, a heading, then one section per kind (mean,
/// maximum, minimum) with a line per location 1..count, holding all twelve months when month is
/// 0, or the selected month's value followed by " |" otherwise.
/// @throws data_error when the file cannot be created or written.
void write_monthly_report(const app_state& state);

// The report's statements one part at a time, for a writer that lays out the report as it goes
// (report_writer, report_text): the head, then for each kind 1..3 its heading and one line per
// location. write_monthly_report is made of them, and so is the command line's report.

/// The whole report of the estimated locations, as write_monthly_report writes it (the command
/// line lays it out on its own output, without a report file).
template <class Printer> void print_monthly_report(Printer& out, const app_state& state);

/// The three head lines: the display name of area 1..3, the sequence heading, an empty line.
template <class Printer> void print_monthly_head(Printer& out, int area);

/// The heading of the section of kind 1..3 for month 0..12 (0: all months).
template <class Printer> void print_section_heading(Printer& out, int kind, int month);

/// One location's line in the section of a kind: coordinates, then the twelve values of
/// values[1..12] when month is 0, or values[month] and " |" otherwise, then the name.
template <class Printer>
void print_location_line(Printer& out, int month, double lon, double lat, double alt,
                         const std::array<double, month_count + 1>& values, std::string_view name);

extern template void print_monthly_report(report_writer&, const app_state&);
extern template void print_monthly_report(report_text&, const app_state&);
extern template void print_monthly_head(report_writer&, int);
extern template void print_monthly_head(report_text&, int);
extern template void print_section_heading(report_writer&, int, int);
extern template void print_section_heading(report_text&, int, int);
extern template void print_location_line(report_writer&, int, double, double, double,
                                         const std::array<double, month_count + 1>&, std::string_view);
extern template void print_location_line(report_text&, int, double, double, double,
                                         const std::array<double, month_count + 1>&, std::string_view);

} // namespace engine
