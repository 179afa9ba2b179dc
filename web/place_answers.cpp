// place_answers.cpp: the place service's answers as JSON.
#include <array>
#include <cmath>

#include "engine/core/app_state.h"
#include "engine/text/fixed_format.h"
#include "web/json_writer.h"
#include "web/place_service.h"
#include "web/place_texts.h"

namespace web {

namespace {

// The kinds as the table orders them (mean, maximum, minimum) and the names of their members.
constexpr std::array<int, engine::kind_count> table_kinds{1, 2, 3};
// Indexed by kind number. The kinds run from 1, so index 0 stays empty.
constexpr std::array<std::string_view, engine::kind_count + 1> kind_keys{"", "tmed", "tmax", "tmin"};

// Used both as the series answer's "window" member and as the window of running_mean, so the page
// and the numbers agree.
constexpr int series_window = 12; // months of the running mean
// The series is drawn, not read digit by digit (its CSV has two decimals): four decimals are more
// than a chart shows, and thousands of them are written far quicker than the shortest texts.
constexpr int series_decimals = 4;

// Two decimals as the reports and the CSV write them (the exact binary value rounded), so that the
// page shows the digits of its downloads; no sign on a value that rounds to zero.
std::string two_decimals(double value)
{
    char text[engine::max_fixed_size(2)];
    std::string written(text, engine::format_fixed(text, value, 2));
    // A small negative value such as -0.004 formats as "-0.00" and is shown as "0.00". Only that
    // exact text is changed.
    return written == "-0.00" ? "0.00" : written;
}

// Without a state, "state" is null and no "area" or "area_name" members are written. With one,
// area and area_name are written as siblings of "state", not inside it.
void write_state(json_writer& json, const engine::state_outline* state)
{
    if (!state) {
        json.key("state").null();
        return;
    }
    json.key("state").begin_object().member("uf", state->abbreviation).member("name", state->name).end_object();
    json.member("area", state->area);
    json.member("area_name", engine::area_table.at(static_cast<std::size_t>(state->area)).display_name);
}

// The key is always written, followed by either the station object or null.
void write_station(json_writer& json, std::string_view key, const engine::fit_station* s)
{
    json.key(key);
    if (!s) {
        json.null();
        return;
    }
    json.begin_object().member("name", s->name).member("alt", s->alt).member("lon", s->place.lon);
    json.member("lat", s->place.lat).end_object();
}

} // namespace

std::string place_service::opening_json() const
{
    json_writer json;
    json.begin_object().member("version", "2.0");
    // What this module answers; later ones add their own names (a refined estimate, indices).
    json.key("features").begin_array().value("estimate").value("series").value("report").value("csv").end_array();
    json.key("problems").begin_array();
    for (const std::string& p : m_problems) json.value(p);
    json.end_array();
    json.key("altitude_error");
    // Null both when there is no accuracy file and when its altitude figures rest on no points.
    if (m_accuracy && m_accuracy->altitude.points > 0)
        json.begin_object()
            .member("median", m_accuracy->altitude.median)
            .member("p90", m_accuracy->altitude.p90)
            .end_object();
    else
        json.null();
    // True only when the seat list was loaded, which is also what find_json needs before it can
    // return any seats.
    json.member("search", m_seats.has_value());
    json.member("lowest_altitude", engine::lowest_place_altitude);
    json.member("highest_altitude", engine::highest_place_altitude);
    json.key("areas").begin_array();
    // Areas are numbered from 1 through area_count, matching area_table's indices.
    for (int area = 1; area <= engine::area_count; ++area)
        json.begin_object()
            .member("area", area)
            .member("name", engine::area_table.at(static_cast<std::size_t>(area)).display_name)
            .member("limits", limits_text(area))
            .end_object();
    json.end_array();
    json.key("states").begin_array();
    // Without the state outlines, "states" is an empty array.
    if (m_states)
        for (const engine::state_outline& s : m_states->states()) {
            json.begin_object().member("uf", s.abbreviation).member("name", s.name).member("area", s.area);
            json.key("label").begin_array().value(s.label.lon).value(s.label.lat).end_array();
            // Longitude, latitude, longitude, ... in whole ten-thousandths of a degree, as the
            // outline file holds them: short to write and to read.
            json.key("rings").begin_array();
            for (const auto& ring : s.rings) {
                json.begin_array();
                // Each point becomes two whole numbers in ten-thousandths of a degree. For
                // example, lon -47.1234 is written as -471234. The page divides by 1e4 to recover
                // the degrees.
                for (const engine::geo_point& p : ring)
                    json.value(static_cast<int>(std::lround(p.lon * 1e4)))
                        .value(static_cast<int>(std::lround(p.lat * 1e4)));
                json.end_array();
            }
            json.end_array().end_object();
        }
    json.end_array();
    json.key("stations").begin_array();
    for (const engine::fit_station& s : m_stations)
        json.begin_object()
            .member("area", s.area)
            .member("own", s.own)
            .member("name", s.name)
            .member("lon", s.place.lon)
            .member("lat", s.place.lat)
            .member("alt", s.alt)
            .end_object();
    json.end_array();
    return json.end_object().text();
}

std::string place_service::find_json(std::string_view query, int max_results) const
{
    json_writer json;
    json.begin_object().key("seats").begin_array();
    if (m_seats)
        for (const std::size_t i : m_seats->find(query, static_cast<std::size_t>(std::max(0, max_results)))) {
            const engine::municipality& m = m_seats->places()[i];
            // index is the seat's position in places(), so the page can refer back to this exact
            // seat.
            json.begin_object()
                .member("index", static_cast<int>(i))
                .member("name", m.name)
                .member("uf", m.uf)
                .member("lon", m.seat.lon)
                .member("lat", m.seat.lat)
                .member("lon_text", coordinate_text(m.seat.lon))
                .member("lat_text", coordinate_text(m.seat.lat));
            // Without a known altitude, both keys are still written, as null, so every seat has
            // the same members.
            if (m.alt)
                json.member("alt", *m.alt).member("alt_text", coordinate_text(*m.alt));
            else
                json.key("alt").null().key("alt_text").null();
            json.end_object();
        }
    return json.end_array().end_object().text();
}

std::string place_service::suggestion_json(double lon, double lat) const
{
    json_writer json;
    json.begin_object();
    const auto alt = m_suggester.suggest({lon, lat});
    if (alt)
        json.member("alt", std::round(*alt)).member("alt_text", coordinate_text(std::round(*alt)));
    else
        json.key("alt").null().key("alt_text").null();
    return json.end_object().text();
}

std::string place_service::estimate_json(const place_request& request)
{
    // resolve yields either a no_estimate carrying its reason or an estimate.
    const auto resolved = resolve(request);
    json_writer json;
    json.begin_object();
    if (const auto* none = std::get_if<no_estimate>(&resolved)) {
        json.member("ok", false).member("why", none->why);
        // lon and lat are written only when the failed request still located a place.
        if (none->place) json.member("lon", none->place->lon).member("lat", none->place->lat);
        write_state(json, none->state);
        return json.end_object().text();
    }
    const estimate& e = std::get<estimate>(resolved);
    // Null when no accuracy file was read. In that case the errors below are written as null.
    const engine::accuracy_table* accuracy = m_accuracy ? &*m_accuracy : nullptr;
    json.member("ok", true).member("lon", e.lon).member("lat", e.lat).member("alt", e.alt);
    write_state(json, e.state);
    json.member("title", place_title(request.name, e.lon, e.lat, e.alt));
    json.key("month_names").begin_array();
    // Months are counted from 1 through month_count, and the name and value arrays are indexed by
    // that number.
    for (int month = 1; month <= engine::month_count; ++month)
        json.value(engine::month_display_names[static_cast<std::size_t>(month)]);
    json.end_array();

    // Each kind: its twelve months, their errors (null without the accuracy file), the annual
    // mean, and each of them as the table and the downloads write it.
    json.key("months").begin_object();
    for (const int kind : table_kinds) {
        const auto& values = e.climate.value[static_cast<std::size_t>(kind)];
        const double annual = e.climate.annual_mean(kind);
        json.key(kind_keys[static_cast<std::size_t>(kind)]).begin_object();
        json.member("name", engine::temperature_kinds[static_cast<std::size_t>(kind)].series_column);
        json.key("values").begin_array();
        for (int month = 1; month <= engine::month_count; ++month) json.value(values[static_cast<std::size_t>(month)]);
        json.end_array().key("texts").begin_array();
        // The texts carry the same values rounded as the table and downloads round them, so the
        // page shows the same digits.
        for (int month = 1; month <= engine::month_count; ++month)
            json.value(two_decimals(values[static_cast<std::size_t>(month)]));
        json.end_array().key("errors");
        if (accuracy) {
            json.begin_array();
            for (int month = 1; month <= engine::month_count; ++month)
                json.value(accuracy->at(e.area, kind, month).rmse);
            json.end_array().key("error_texts").begin_array();
            for (int month = 1; month <= engine::month_count; ++month)
                json.value(two_decimals(accuracy->at(e.area, kind, month).rmse));
            json.end_array();
        } else {
            // errors and error_texts are either both arrays or both null.
            json.null().key("error_texts").null();
        }
        json.member("annual", annual).member("annual_text", two_decimals(annual)).end_object();
    }
    json.end_object();

    const engine::place_checks& c = e.checks;
    json.key("checks").begin_object();
    json.member("above_all", c.above_all).member("below_all", c.below_all).member("far", c.far);
    json.member("outside_limits", c.outside_limits);
    json.key("nearest_km");
    // The distance is written only when a nearest station exists; otherwise it is null.
    if (c.nearest)
        json.value(c.nearest_km);
    else
        json.null();
    write_station(json, "nearest", c.nearest);
    write_station(json, "lowest", c.lowest);
    write_station(json, "highest", c.highest);
    json.end_object();
    const auto lines = warning_lines(c, e.area);
    json.key("warnings").begin_array();
    for (const std::string& line : lines) json.value(line);
    json.end_array();
    // The summary text appears only when there are no warnings; otherwise it is an empty string,
    // so the page shows one or the other.
    json.member("summary", lines.empty() ? no_warning_text(c) : std::string());

    std::string why;
    // The series is computed here only to know whether one exists. why holds series_of's reason
    // when it is empty.
    const bool has_series = !series_of(e, why).empty();
    json.key("series").begin_object().member("available", has_series).member("why", why).end_object();
    return json.end_object().text();
}

std::string place_service::series_json(const place_request& request)
{
    const auto resolved = resolve(request);
    json_writer json;
    json.begin_object();
    if (const auto* none = std::get_if<no_estimate>(&resolved)) {
        // A failed series answer carries only ok and why.
        json.member("ok", false).member("why", none->why);
        return json.end_object().text();
    }
    const estimate& e = std::get<estimate>(resolved);
    std::string why;
    const auto rows = series_of(e, why);
    // No rows means no series: the answer then fails with the reason given by series_of.
    if (rows.empty()) {
        json.member("ok", false).member("why", why);
        return json.end_object().text();
    }
    json.member("ok", true).member("title", "Série mensal – " + place_title(request.name, e.lon, e.lat, e.alt));
    json.member("window", series_window);
    json.key("year").begin_array();
    // year and month are parallel arrays with one entry per row, and each kind's values line up
    // with them by index.
    for (const auto& r : rows) json.value(r.year);
    json.end_array().key("month").begin_array();
    for (const auto& r : rows) json.value(r.month);
    json.end_array();
    // Each kind: the monthly values, then the means of the 12 months ending with each month from the
    // twelfth on (the series CSV's last columns).
    for (const int kind : table_kinds) {
        std::vector<double> values;
        values.reserve(rows.size());
        // Each kind's column is copied out of the rows so that numbers and running_mean can take
        // it as a plain vector.
        for (const auto& r : rows) values.push_back(r.value[static_cast<std::size_t>(kind)]);
        json.key(kind_keys[static_cast<std::size_t>(kind)]).begin_object();
        json.member("name", engine::temperature_kinds[static_cast<std::size_t>(kind)].series_column);
        json.key("values").numbers(values, series_decimals);
        // The running mean is taken over series_window months and written with the same four
        // decimals as the values.
        json.key("running_mean").numbers(engine::running_mean(values, series_window), series_decimals);
        json.end_object();
    }
    return json.end_object().text();
}

} // namespace web
