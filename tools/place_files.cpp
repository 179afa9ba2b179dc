// place_files.cpp: the gazetteer, fit-station and accuracy files of the place window.
#include "tools/place_files.h"

#include <cmath>
#include <exception>
#include <map>

#include "tools/csv_source.h"
#include "tools/number_text.h"
#include "tools/station_lists.h"
#include "tools/tool_error.h"

namespace data_tools {

namespace {

// Bytes below 0x20, such as tabs and line breaks, become spaces, and then the ends are trimmed.
// Inner runs of spaces are kept. For example, "\tRecife\r\n" becomes "Recife", and text of spaces
// only becomes "".
std::string one_line(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A name per station code; the 1961-1990 list writes names with accents and capitals, so its
// name wins.
std::map<std::string, std::string> station_names(const std::vector<normal_row>& rows)
{
    std::map<std::string, std::string> names;
    for (const normal_row& row : rows) {
        // Assigning overwrites, so a 1961-1990 name wins wherever its row falls. emplace only
        // fills a code that has no name yet, so otherwise the first row's name stays.
        if (row.period == normal_period::years_1961_1990)
            names[row.code] = one_line(row.name);
        else
            names.emplace(row.code, one_line(row.name));
    }
    return names;
}

} // namespace

std::string gazetteer_file_text(const std::filesystem::path& csv)
{
    // Lines are collected first so that the count can head the file. Every line ends in CRLF.
    std::string lines;
    int count = 0;
    try {
        csv_reader<6> in(csv.string());
        // Columns are found by header name, in any order, and extra columns are ignored.
        in.read_header(io::ignore_extra_column, "codigo_ibge", "nome", "uf", "lon", "lat", "alt_m");
        std::string code, name, uf, lon, lat, alt;
        while (in.read_row(code, name, uf, lon, lat, alt)) {
            // Every message names the file and line.
            const std::string where = csv.string() + " line " + std::to_string(in.get_file_line());
            // Rows of states outside the areas are skipped before any of their fields are checked.
            if (area_of_state(uf) == 0) continue;
            const double ibge = required_number(code, where + " codigo_ibge");
            // The code must be a whole number of exactly seven digits. For example, 2611606
            // passes, but 261160 and 2611606.5 fail.
            if (ibge != std::floor(ibge) || ibge < 1000000 || ibge > 9999999)
                throw tool_error(where + ": \"" + code + "\" is not a municipality code");
            const double longitude = required_number(lon, where + " lon");
            const double latitude = required_number(lat, where + " lat");
            const auto altitude = optional_number(alt, where + " alt_m");
            const std::string place = one_line(name);
            if (place.empty()) throw tool_error(where + ": no name");
            // A line reads code, state, longitude, latitude, altitude (or "-" when empty), then
            // the name. The name comes last because it may contain spaces.
            lines += std::to_string(static_cast<long>(ibge)) + ' ' + uf + ' ' + shortest_text(longitude) + ' ' +
                     shortest_text(latitude) + ' ' + (altitude ? shortest_text(*altitude) : "-") + ' ' + place + "\r\n";
            ++count;
        }
    } catch (const tool_error&) {
        throw;
    } catch (const std::exception& e) {
        throw tool_error(csv.string() + ": " + e.what());
    }
    return std::to_string(count) + "\r\n" + lines;
}

std::string fit_stations_file_text(const normals_source& source, const all_area_fits& fits)
{
    const auto names = station_names(source.rows);
    std::string lines;
    int count = 0;
    for (int area = 1; area <= areas; ++area) {
        // Every station of any kind and month, at the place its first sample puts it.
        std::map<std::string, const sample*> stations;
        for (int kind = 1; kind <= kinds; ++kind) {
            const area_kind_input& input = fits[static_cast<std::size_t>(area)].input[static_cast<std::size_t>(kind)];
            for (int month = 1; month <= months; ++month)
                for (const sample& s : input.month[static_cast<std::size_t>(month)])
                    stations.emplace(input.stations[static_cast<std::size_t>(s.station)], &s);
        }
        // A station is listed once per area, so one that joined a neighbouring area's fit appears
        // under both areas. The name falls back to the code when the normals give none.
        for (const auto& [code, s] : stations) {
            const auto name = names.find(code);
            lines += std::to_string(area) + ' ' + (s->scored ? "1" : "0") + ' ' + code + ' ' +
                     shortest_text(s->place.lon) + ' ' + shortest_text(s->place.lat) + ' ' +
                     shortest_text(s->place.alt) + ' ' + (name != names.end() ? name->second : code) + "\r\n";
            ++count;
        }
    }
    return std::to_string(count) + "\r\n" + lines;
}

std::string accuracy_file_text(const all_area_fits& fits, const engine::altitude_error& altitude,
                               const all_residual_fits& refined)
{
    // A header count, then one line per area, kind and month in that nesting order.
    std::string text = std::to_string(areas * kinds * months) + "\r\n";
    for (int area = 1; area <= areas; ++area)
        for (int kind = 1; kind <= kinds; ++kind)
            for (int month = 1; month <= months; ++month) {
                const month_fit& m = fit_of(fits, area, kind, month);
                text += std::to_string(area) + ' ' + std::to_string(kind) + ' ' + std::to_string(month) + ' ' +
                        shortest_text(m.cv_rmse()) + ' ' + shortest_text(m.cv_bias()) + "\r\n";
            }
    // The altitude error uses a single fixed-decimal line, unlike the shortest-text numbers of the
    // tables.
    text += "altitude " + std::to_string(altitude.points) + ' ' + fixed_text(altitude.median, 1) + ' ' +
            fixed_text(altitude.p90, 1) + "\r\n";
    // The refined section has its own count line and the same area, kind and month order, with
    // coverage added to each line.
    text += "refined " + std::to_string(areas * kinds * months) + "\r\n";
    for (int area = 1; area <= areas; ++area)
        for (int kind = 1; kind <= kinds; ++kind)
            for (int month = 1; month <= months; ++month) {
                const refined_cv& m = refined[static_cast<std::size_t>(area)][static_cast<std::size_t>(kind)]
                                          .month[static_cast<std::size_t>(month)];
                text += std::to_string(area) + ' ' + std::to_string(kind) + ' ' + std::to_string(month) + ' ' +
                        shortest_text(m.rmse()) + ' ' + shortest_text(m.bias()) + ' ' + shortest_text(m.coverage()) +
                        "\r\n";
            }
    return text;
}

} // namespace data_tools
