// monthly_report.cpp: the report of a station or point estimation.
#include "engine/monthly_report.h"

namespace engine {

namespace {

// Section titles by kind, for all months and for a single month.
constexpr std::array<std::string_view, kind_count + 1> all_months_titles{
    "", "Temperatura Média (ºC)", "Temperatura Máxima (ºC)", "Temperatura Mínima (ºC)"};
// The trailing space gives the mean title the same eighteen characters as the other two, so
// single-month headings line up.
constexpr std::array<std::string_view, kind_count + 1> single_month_titles{"", "Temperatura Média ",
                                                                           "Temperatura Máxima", "Temperatura Mínima"};

} // namespace

template <class Printer> void print_monthly_head(Printer& out, int area)
{
    out.print({{area_table[static_cast<std::size_t>(area)].display_name, sep::end}});
    out.print({{"Sequencia: Longitude, Latitude, Altitude e Temperaturas (ºC)", sep::end}});
    out.print_line_end();
}

// month 0 selects the all-months title. month_report_names is indexed by month as well, so it must
// hold an entry for 0 as well as for 1..12.
template <class Printer> void print_section_heading(Printer& out, int kind, int month)
{
    const auto k = static_cast<std::size_t>(kind);
    out.print({{month == 0 ? all_months_titles[k] : single_month_titles[k], sep::zone},
               {"Mês: ", sep::join},
               {month_report_names[static_cast<std::size_t>(month)], sep::end}});
}

// values is indexed by month, with slot 0 unused. With month 0, all twelve values are printed,
// each after a blank zone, and then the name. Otherwise only values[month] is printed, followed by
// " |" and the name.
template <class Printer>
void print_location_line(Printer& out, int month, double lon, double lat, double alt,
                         const std::array<double, month_count + 1>& values, std::string_view name)
{
    out.print({{format_picture(lon, coordinate_picture), sep::zone},
               {format_picture(lat, coordinate_picture), sep::zone},
               {format_picture(alt, altitude_picture), sep::join}});
    if (month == 0) {
        for (std::size_t m = 1; m <= month_count; ++m)
            out.print({{" ", sep::zone}, {format_picture(values[m], temperature_picture), sep::join}});
        out.print({{" ", sep::zone}, {name, sep::end}});
    } else {
        out.print({{" ", sep::zone},
                   {format_picture(values[static_cast<std::size_t>(month)], temperature_picture), sep::zone},
                   {" |", sep::zone},
                   {name, sep::end}});
    }
}

// Explicit instantiations for the two Printer types, so report_writer and report_text lay out the
// same lines from one body.
template void print_monthly_head(report_writer&, int);
template void print_monthly_head(report_text&, int);
template void print_section_heading(report_writer&, int, int);
template void print_section_heading(report_text&, int, int);
template void print_location_line(report_writer&, int, double, double, double,
                                  const std::array<double, month_count + 1>&, std::string_view);
template void print_location_line(report_text&, int, double, double, double, const std::array<double, month_count + 1>&,
                                  std::string_view);

// Sections go kind by kind, with every location inside each one, so each location appears once per
// kind. All twelve months are copied into a 1-based array even when only state.month is printed,
// because print_location_line indexes values by month.
void write_monthly_report(const app_state& state)
{
    report_writer out(report_file_path(state));
    print_monthly_head(out, state.area);
    const location_list& list = state.locations;
    for (int kind = 1; kind <= kind_count; ++kind) {
        print_section_heading(out, kind, state.month);
        for (int i = 1; i <= list.count; ++i) {
            std::array<double, month_count + 1> values{};
            for (int month = 1; month <= month_count; ++month)
                values[static_cast<std::size_t>(month)] = state.estimates.at(kind, month, i);
            const auto at = static_cast<std::size_t>(i);
            print_location_line(out, state.month, list.lon[at], list.lat[at], list.alt[at], values, list.name[at]);
        }
    }
    out.close();
}

} // namespace engine
