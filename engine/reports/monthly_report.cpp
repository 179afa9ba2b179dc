// monthly_report.cpp: the report of a station or point estimation.
#include "engine/files/folders.h"
#include "engine/reports/monthly_report.h"

#include "engine/text/picture_format.h"

namespace engine {

namespace {

// Section titles by kind, for all months and for a single month.
constexpr std::array<std::string_view, kind_count + 1> all_months_titles{
    "", "Temperatura Média (ºC)", "Temperatura Máxima (ºC)", "Temperatura Mínima (ºC)"};
// The trailing space gives "Média" the same character count as the six-letter "Máxima" and
// "Mínima".
constexpr std::array<std::string_view, kind_count + 1> single_month_titles{"", "Temperatura Média ",
                                                                           "Temperatura Máxima", "Temperatura Mínima"};

// Each report picture is parsed once, at compile time, from its picture string.
constexpr picture coordinate_format{coordinate_picture};
constexpr picture altitude_format{altitude_picture};
constexpr picture temperature_format{temperature_picture};

// A value written in one of the report's pictures, held on the stack: a report of a million
// places writes 45 million of them.
class pictured
{
public:
    // The static_assert makes sure all three pictures' widest output fits in the buffer, so
    // write_picture cannot overrun it.
    static constexpr std::size_t room = 400;
    static_assert(coordinate_format.max_size() <= room && altitude_format.max_size() <= room &&
                  temperature_format.max_size() <= room);

    // write_picture returns the end of what it wrote, so the size is that end minus the start of
    // the buffer.
    pictured(double value, const picture& pic)
        : m_size(static_cast<std::size_t>(write_picture(m_text, value, pic) - m_text))
    {
    }
    // The view points into this object's buffer, so it is valid only while the pictured object
    // lives. The temporaries built for one print call live until that call returns.
    operator std::string_view() const { return {m_text, m_size}; }

private:
    char m_text[room];
    std::size_t m_size;
};

} // namespace

template <class Printer> void print_monthly_head(Printer& out, int area)
{
    // The area indexes area_table directly, so it must be a valid index, 1..3 by the header's
    // contract.
    out.print({{area_table[static_cast<std::size_t>(area)].display_name, sep::end}});
    out.print({{"Sequencia: Longitude, Latitude, Altitude e Temperaturas (ºC)", sep::end}});
    out.print_line_end();
}

// Month 0 selects the all-months titles. month_report_names is indexed by month 0..12, so month 0
// has its own name too.
template <class Printer> void print_section_heading(Printer& out, int kind, int month)
{
    const auto k = static_cast<std::size_t>(kind);
    out.print({{month == 0 ? all_months_titles[k] : single_month_titles[k], sep::zone},
               {"Mês: ", sep::join},
               {month_report_names[static_cast<std::size_t>(month)], sep::end}});
}

template <class Printer>
void print_location_line(Printer& out, int month, double lon, double lat, double alt,
                         const std::array<double, month_count + 1>& values, std::string_view name)
{
    // One statement per line: the same text as a statement per item group, with the line's room
    // made once.
    const pictured x(lon, coordinate_format), y(lat, coordinate_format), z(alt, altitude_format);
    // With all months the line holds the three coordinates, then twelve values, each after a " "
    // part, then the name. With one month it holds a single value followed by " |".
    if (month == 0) {
        // Each call formats values[m] into a fresh pictured on the stack; months 1..12 are used
        // and index 0 is ignored.
        const auto t = [&](std::size_t m) { return pictured(values[m], temperature_format); };
        out.print({{x, sep::zone},    {y, sep::zone},     {z, sep::join},     {" ", sep::zone},  {t(1), sep::join},
                   {" ", sep::zone},  {t(2), sep::join},  {" ", sep::zone},   {t(3), sep::join}, {" ", sep::zone},
                   {t(4), sep::join}, {" ", sep::zone},   {t(5), sep::join},  {" ", sep::zone},  {t(6), sep::join},
                   {" ", sep::zone},  {t(7), sep::join},  {" ", sep::zone},   {t(8), sep::join}, {" ", sep::zone},
                   {t(9), sep::join}, {" ", sep::zone},   {t(10), sep::join}, {" ", sep::zone},  {t(11), sep::join},
                   {" ", sep::zone},  {t(12), sep::join}, {" ", sep::zone},   {name, sep::end}});
    } else {
        out.print({{x, sep::zone},
                   {y, sep::zone},
                   {z, sep::join},
                   {" ", sep::zone},
                   {pictured(values[static_cast<std::size_t>(month)], temperature_format), sep::zone},
                   {" |", sep::zone},
                   {name, sep::end}});
    }
}

// These explicit instantiations match the extern template declarations in the header, so other
// files link against these two printers' copies.
template void print_monthly_head(report_writer&, int);
template void print_monthly_head(report_text&, int);
template void print_section_heading(report_writer&, int, int);
template void print_section_heading(report_text&, int, int);
template void print_location_line(report_writer&, int, double, double, double,
                                  const std::array<double, month_count + 1>&, std::string_view);
template void print_location_line(report_text&, int, double, double, double, const std::array<double, month_count + 1>&,
                                  std::string_view);

// The output is the head, then for each kind its heading followed by one line per location
// 1..count, in that order.
template <class Printer> void print_monthly_report(Printer& out, const app_state& state)
{
    print_monthly_head(out, state.area);
    const location_list& list = state.locations;
    for (int kind = 1; kind <= kind_count; ++kind) {
        print_section_heading(out, kind, state.month);
        for (int i = 1; i <= list.count; ++i) {
            // All twelve months are gathered even with one month selected; print_location_line
            // picks the month it needs, and index 0 stays zero.
            std::array<double, month_count + 1> values{};
            for (int month = 1; month <= month_count; ++month)
                values[static_cast<std::size_t>(month)] = state.estimates.at(kind, month, i);
            const auto at = static_cast<std::size_t>(i);
            print_location_line(out, state.month, list.lon[at], list.lat[at], list.alt[at], values, list.name[at]);
        }
    }
}

template void print_monthly_report(report_writer&, const app_state&);
template void print_monthly_report(report_text&, const app_state&);

// The writer is opened on the path prepare_report_file_path returns; it is closed only after the
// whole report has been printed.
void write_monthly_report(const app_state& state)
{
    report_writer out(prepare_report_file_path(state));
    print_monthly_report(out, state);
    out.close();
}

} // namespace engine
