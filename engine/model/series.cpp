// series.cpp: the monthly temperature series of one place over the years of the anomaly file.
#include "engine/files/folders.h"
#include "engine/model/series.h"

#include <climits>
#include <cmath>
#include <string>

#include "engine/files/list_reader.h"
#include "engine/files/report_file.h"
#include "engine/files/report_text.h"
#include "engine/files/report_writer.h"
#include "engine/model/coefficients.h"
#include "engine/text/errors.h"
#include "engine/text/text.h"
#include "engine/text/value_checks.h"

namespace engine {

namespace {

// Converts one typed coordinate. On failure the message joins what (a Portuguese phrase such as "a
// longitude") with the quoted text, so the user sees which of the three fields was wrong.
double coordinate(std::string_view text, std::string_view what)
{
    if (const auto value = parse_number(text)) return *value;
    throw data_error(data_problem::malformed, std::string(what) + " não é um número: " + quoted_for_message(text));
}

} // namespace

// Rows are stored at indices 1 to count, and slot 0 is left unused. make_room runs before any row
// is written. count is stored first and bounds the loop; next_integer is asked for 0..INT_MAX, so
// the count is at least 0.
void read_sst_series(app_state& state)
{
    const auto path = data_file_path(state, anomaly_file_name);
    list_reader in(path);
    sst_series& series = state.anomalies;
    series.make_room();
    series.count = in.next_integer(0, INT_MAX);
    for (int i = 1; i <= series.count; ++i) {
        // The capacity is checked row by row inside the loop. If max_series_rows is 2000 and the
        // count is 2500, rows 1..2000 are read and the throw comes at row 2001, before its slot is
        // touched.
        if (i > max_series_rows)
            throw data_error(data_problem::over_capacity, path,
                             path.string() + ": mais de " + std::to_string(max_series_rows) + " linhas");
        const auto at = static_cast<std::size_t>(i);
        series.anomaly[at] = in.next_number();
        series.year[at] = in.next_number();
        // The month is taken as a whole number; outside 1..12 it would pick an unused, empty
        // coefficient slot and report a wrong temperature, so the run stops instead.
        const double month = std::nearbyint(in.next_number());
        // nearbyint rounds with the current rounding mode, which is to nearest by default. So 12.4
        // becomes 12 and passes, 12.6 becomes 13 and stops the read, and 0.4 becomes 0 and stops
        // it too.
        if (month < 1 || month > month_count)
            throw data_error(data_problem::malformed, path,
                             path.string() + ": mês " + format_shortest(month) + " na linha " + std::to_string(i));
        series.month[at] = static_cast<int>(month);
    }
}

// Rows form the outer loop and kinds the inner one, so a non-finite value stops at the first bad
// row, and every earlier row already holds all three kinds. state.anomalies must already hold the
// rows read by read_sst_series.
void estimate_series(app_state& state, double lon, double lat, double alt)
{
    const sst_series& rows = state.anomalies;
    for (int i = 1; i <= rows.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        for (int kind = 1; kind <= kind_count; ++kind) {
            const double t =
                evaluate_series_model(state.coefficients, kind, rows.month[at], lon, lat, alt, rows.anomaly[at]);
            if (!std::isfinite(t)) throw non_finite_temperature(t, "linha " + std::to_string(i) + " da série");
            state.series.at(i, kind) = t;
        }
    }
}

// Reads state.anomalies and state.series row by row, so estimate_series must have filled the
// series from the same anomaly rows. state.area indexes area_table directly. The coordinates
// appear as the typed texts, not as reformatted numbers.
template <class Printer>
void print_series_report(Printer& out, const app_state& state, std::string_view name, std::string_view lon_text,
                         std::string_view lat_text, std::string_view alt_text)
{
    out.print({{area_table[static_cast<std::size_t>(state.area)].display_name, sep::end}});
    out.print({{"Localidade: ", sep::zone}, {name, sep::end}});
    out.print({{"Longitude: ", sep::zone}, {lon_text, sep::join}, {"º", sep::end}});
    out.print({{"Latitude: ", sep::zone}, {lat_text, sep::join}, {"º", sep::end}});
    out.print({{"Altitude: ", sep::zone}, {alt_text, sep::join}, {"m", sep::end}});
    out.print({{"Temperaturas (ºC) Média, Máxima e Mínima", sep::end}});
    out.print_line_end();
    out.print({{" Ano        Mês         T-Med       T-Max        T-Min", sep::end}});

    const sst_series& rows = state.anomalies;
    for (int i = 1; i <= rows.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The three temperature columns follow kinds 1, 2 and 3, matching the T-Med, T-Max and
        // T-Min titles printed above.
        out.print({{format_picture(rows.year[at], year_picture), sep::zone},
                   {format_picture(rows.month[at], series_month_picture), sep::zone},
                   {format_picture(state.series.at(i, 1), series_temperature_picture), sep::zone},
                   {format_picture(state.series.at(i, 2), series_temperature_picture), sep::zone},
                   {format_picture(state.series.at(i, 3), series_temperature_picture), sep::end}});
    }
}

// These explicit instantiations pair with the header's extern template declarations, so the body
// is compiled only here. The two Printer types listed are the only ones callers can link against.
template void print_series_report(report_writer&, const app_state&, std::string_view, std::string_view,
                                  std::string_view, std::string_view);
template void print_series_report(report_text&, const app_state&, std::string_view, std::string_view, std::string_view,
                                  std::string_view);

void write_series_report(const app_state& state, std::string_view name, std::string_view lon_text,
                         std::string_view lat_text, std::string_view alt_text)
{
    report_writer out(prepare_report_file_path(state));
    print_series_report(out, state, name, lon_text, lat_text, alt_text);
    out.close();
}

// Every typed value is converted and checked before read_sst_series runs. A typing mistake
// therefore ends the run before state.anomalies or the series table is changed.
void run_series_estimate(app_state& state, std::string_view lon_text, std::string_view lat_text,
                         std::string_view alt_text, std::string_view name, const show_report_fn& show_report)
{
    const double lon = coordinate(lon_text, "a longitude");
    const double lat = coordinate(lat_text, "a latitude");
    const double alt = coordinate(alt_text, "a altitude");
    if (!is_plausible_place(lon, lat, alt)) throw implausible_place(lon, lat, alt, "o local digitado");
    check_typed_name(name);
    read_sst_series(state);
    estimate_series(state, lon, lat, alt);
    write_and_show_report(
        state,
        [&] {
            // last_report is set only after write_series_report returns, so a failed write never
            // marks the series as the last report.
            write_series_report(state, name, lon_text, lat_text, alt_text);
            state.last_report = report_kind::series;
        },
        show_report);
}

} // namespace engine
