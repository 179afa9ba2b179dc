// monthly_report.cpp: the report of a station or point estimation.
#include "engine/monthly_report.h"

#include "engine/report_writer.h"

namespace engine {

namespace {

// Section titles by kind, for all months and for a single month.
constexpr std::array<std::string_view, kind_count + 1> all_months_titles{
    "", "Temperatura Média (ºC)", "Temperatura Máxima (ºC)", "Temperatura Mínima (ºC)"};
constexpr std::array<std::string_view, kind_count + 1> single_month_titles{"", "Temperatura Média ",
                                                                           "Temperatura Máxima", "Temperatura Mínima"};

void write_coordinates(report_writer& out, const location_list& list, std::size_t i)
{
    out.print({{format_picture(list.lon[i], coordinate_picture), sep::zone},
               {format_picture(list.lat[i], coordinate_picture), sep::zone},
               {format_picture(list.alt[i], altitude_picture), sep::join}});
}

} // namespace

void write_monthly_report(const app_state& state)
{
    report_writer out(prepare_report_file_path(state));
    out.print({{area_table[static_cast<std::size_t>(state.area)].display_name, sep::end}});
    out.print({{"Sequencia: Longitude, Latitude, Altitude e Temperaturas (ºC)", sep::end}});
    out.print_line_end();

    const location_list& list = state.locations;
    const bool all_months = state.month == 0;
    for (int kind = 1; kind <= kind_count; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        out.print({{all_months ? all_months_titles[k] : single_month_titles[k], sep::zone},
                   {"Mês: ", sep::join},
                   {month_report_names[static_cast<std::size_t>(state.month)], sep::end}});
        for (int i = 1; i <= list.count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            write_coordinates(out, list, at);
            if (all_months) {
                for (int month = 1; month <= month_count; ++month)
                    out.print({{" ", sep::zone},
                               {format_picture(state.estimates.at(kind, month, i), temperature_picture), sep::join}});
                out.print({{" ", sep::zone}, {list.name[at], sep::end}});
            } else {
                out.print({{" ", sep::zone},
                           {format_picture(state.estimates.at(kind, state.month, i), temperature_picture), sep::zone},
                           {" |", sep::zone},
                           {list.name[at], sep::end}});
            }
        }
    }
    out.close();
}

} // namespace engine
