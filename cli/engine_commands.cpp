// engine_commands.cpp: postos and serie, through the engine's own steps, and what the commands share.
//
// Both lists are short (at most 500 stations, 2000 series rows): the report is laid out whole, by
// the very code that writes the window runs' report file, straight into the output.
#include <cstdio>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/output_target.h"
#include "cli/place_resolver.h"
#include "engine/core/area_limits.h"
#include "engine/files/report_text.h"
#include "engine/model/locations.h"
#include "engine/model/place_checks.h"
#include "engine/model/series.h"
#include "engine/model/warming.h"
#include "engine/reports/estimate_csv.h"
#include "engine/reports/monthly_report.h"
#include "engine/text/text.h"

namespace cli {

namespace {

// The engine's state for area 1..3 and a month, with its coefficients loaded. Nothing is written
// beside the data: the command line lays its reports out on its own output.
engine::app_state run_state(const std::filesystem::path& data_dir, int area, int month)
{
    engine::app_state state;
    engine::init_app_state(state, data_dir);
    engine::select_area(state, area);
    engine::select_month(state, month);
    engine::read_coefficients(state, state.area_code);
    return state;
}

// Checks a coordinate of serie against the area's limits, as the series window does.
void check_limit(const engine::coordinate_limits& limits, double value, const char* option, const char* what, int area)
{
    if (!limits.contains(value))
        throw input_error(std::string(option) + " " + engine::format_shortest(value) + ": " + what +
                          " fora da faixa da área " + std::to_string(area) + std::string(limits.caption));
}

// The stations as a table: their code (as the station file writes it), name, coordinates and
// altitude, then the area, state, estimates (with errors when asked) and warning.
void write_station_table(std::string& out, const options& o, const std::filesystem::path& data_dir,
                         const engine::app_state& state, const engine::state_map& map)
{
    const engine::csv_style style = o.table_style();
    const char sep = style.separator;
    if (style.byte_order_mark) out += "\xEF\xBB\xBF";
    out += "codigo";
    for (const std::string_view column : {"nome", "lon", "lat", "alt", "area", "uf"}) {
        out += sep;
        out += column;
    }
    if (!o.warming.today()) {
        out += sep;
        out += "aquecimento";
    }
    engine::append_csv_value_names(out, o.month, o.errors, style);
    out += sep;
    out += "aviso\r\n";
    place_resolver places(data_dir, o.area);
    const engine::location_list& list = state.locations;
    engine::place_estimates values{}, errors{};
    for (int i = 1; i <= list.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const double lon = list.lon[at], lat = list.lat[at], alt = list.alt[at];
        const engine::state_outline* where = engine::state_of_place(map, lon, lat);
        places.estimate(o.area, lon, lat, alt, o.refined, values, o.errors ? &errors : nullptr);
        engine::warm(values, o.warming);
        engine::append_csv_text(out, list.extra[at].text, style);
        out += sep;
        engine::append_csv_text(out, list.name[at], style);
        for (const double number : {lon, lat, alt}) {
            out += sep;
            std::string text = engine::format_shortest(number); // as the station file writes it
            if (const auto point = text.find('.'); point != std::string::npos && style.decimal_comma) text[point] = ',';
            out += text;
        }
        out += sep;
        out += std::to_string(o.area);
        out += sep;
        engine::append_csv_text(out, where ? std::string_view(where->abbreviation) : std::string_view{}, style);
        if (!o.warming.today()) {
            out += sep;
            engine::append_csv_number(out, o.warming.celsius, style);
        }
        engine::append_csv_values(out, &values, &errors, o.errors, o.month, style);
        out += sep;
        engine::append_csv_text(out, engine::estimate_warning(o.area, where, true, lon, lat, alt), style);
        out += "\r\n";
    }
}

} // namespace

const engine::model_by_month& area_models::of(int area)
{
    auto& model = m_models.at(static_cast<std::size_t>(area));
    if (!model)
        model = engine::arrange_by_month(
            engine::load_coefficients(m_dir, engine::area_table.at(static_cast<std::size_t>(area)).code));
    return *model;
}

engine::state_map read_outlines(const std::filesystem::path& data_dir)
{
    return engine::read_state_map(data_dir / engine::state_outline_file_name);
}

int auto_area(const engine::state_outline* state)
{
    return state ? state->area : 0;
}

std::string outside_states_text(double lon, double lat)
{
    return "o local (" + engine::format_shortest(lon) + ", " + engine::format_shortest(lat) +
           ") fica fora dos nove estados das áreas; escolha a área com --area para estimá-lo assim mesmo";
}

void notice(const std::string& text)
{
    std::fprintf(stderr, "ruzerur-cli: aviso: %s\n", message_for_terminal(text).c_str());
}

void run_stations(const options& o, const std::filesystem::path& data_dir)
{
    engine::app_state state = run_state(data_dir, o.area, o.month);
    const std::string_view stations = engine::area_table[static_cast<std::size_t>(o.area)].station_file;
    const std::optional<engine::state_map> map =
        o.format == output_format::report ? std::nullopt : std::optional(read_outlines(data_dir));
    engine::read_station_list(state, stations);
    engine::estimate_locations(state);
    output_target out(o.output);
    if (o.format == output_format::report) {
        engine::report_text report(out.buffer());
        engine::print_monthly_report(report, state);
    } else {
        write_station_table(out.buffer(), o, data_dir, state, *map);
    }
    out.commit();
}

void run_series(const options& o, const std::filesystem::path& data_dir)
{
    int area = o.area;
    if (area == 0) {
        area = auto_area(engine::state_of_place(read_outlines(data_dir), o.lon, o.lat));
        if (area == 0) throw input_error("--lon, --lat: " + outside_states_text(o.lon, o.lat));
    }
    const engine::area_limits& limits = engine::series_limits[static_cast<std::size_t>(area)];
    check_limit(limits.longitude, o.lon, "--lon", "longitude", area);
    check_limit(limits.latitude, o.lat, "--lat", "latitude", area);
    check_limit(limits.altitude, o.alt, "--alt", "altitude", area);

    engine::app_state state = run_state(data_dir, area, 0);
    engine::read_sst_series(state);
    engine::estimate_series(state, o.lon, o.lat, o.alt);
    output_target out(o.output);
    if (o.format == output_format::report) {
        engine::report_text report(out.buffer());
        engine::print_series_report(report, state, o.name, o.lon_text, o.lat_text, o.alt_text);
    } else {
        out.buffer() = engine::series_csv(state, o.table_style(), o.warming);
    }
    out.commit();
}

} // namespace cli
