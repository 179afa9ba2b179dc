// station_lists.cpp: the station files of the three areas, made from the rain-gauge inventory.
#include "tools/station_lists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>

#include "tools/csv_source.h"
#include "tools/geo.h"
#include "tools/number_text.h"
#include "tools/tool_error.h"

namespace data_tools {

namespace {

// A Northeast state's two-letter abbreviation, its IBGE code and the area 1..3 it belongs to.
struct state_info
{
    std::string_view uf;
    int ibge;
    int area;
};

// Area 1 is MA and PI, area 2 is CE, RN, PB and PE, and area 3 is AL, SE and BA. Lookups search
// these nine in order.
constexpr std::array<state_info, 9> states{{{"MA", 21, 1},
                                            {"PI", 22, 1},
                                            {"CE", 23, 2},
                                            {"RN", 24, 2},
                                            {"PB", 25, 2},
                                            {"PE", 26, 2},
                                            {"AL", 27, 3},
                                            {"SE", 28, 3},
                                            {"BA", 29, 3}}};

const state_info* find_state(std::string_view uf)
{
    // The comparison is exact, so a lower-case abbreviation is not found and gives nullptr.
    for (const state_info& s : states)
        if (s.uf == uf) return &s;
    return nullptr;
}

// A name on one line: control characters become spaces, outer spaces go.
std::string one_line(std::string name)
{
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    const auto first = name.find_first_not_of(' ');
    // A name made only of spaces becomes empty.
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::string code_text(long code)
{
    std::string digits = std::to_string(code);
    // Pads to eight digits, so 1234567 becomes "01234567". read_rain_gauges admits only codes from
    // 0 to 99999999, so its codes never exceed eight digits.
    if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
    return digits;
}

} // namespace

int state_ibge_code(std::string_view uf)
{
    const state_info* s = find_state(uf);
    return s ? s->ibge : 0;
}

int area_of_state(std::string_view uf)
{
    const state_info* s = find_state(uf);
    return s ? s->area : 0;
}

bool plausible_altitude(double alt_m)
{
    return alt_m > 0 && alt_m <= 2000;
}

std::vector<rain_gauge> read_rain_gauges(const std::filesystem::path& csv)
{
    std::vector<rain_gauge> gauges;
    try {
        csv_reader<7> in(csv.string());
        in.read_header(io::ignore_extra_column, "station", "lon", "lat", "alt", "name", "uf", "class");
        std::string station, lon, lat, alt, name, uf, kind;
        while (in.read_row(station, lon, lat, alt, name, uf, kind)) {
            // Rows of other classes or states are dropped before any number is parsed, so their
            // malformed fields raise no error.
            if (kind != "Pluviometric" || area_of_state(uf) == 0) continue;
            const std::string where = csv.string() + " line " + std::to_string(in.get_file_line());
            const auto altitude = optional_number(alt, where + " alt");
            const auto longitude = optional_number(lon, where + " lon");
            const auto latitude = optional_number(lat, where + " lat");
            // A gauge missing a coordinate or with an implausible altitude is dropped silently. A
            // malformed station code, by contrast, stops the whole read.
            if (!altitude || !longitude || !latitude || !plausible_altitude(*altitude)) continue;
            const double code = required_number(station, where + " station");
            if (code != std::floor(code) || code < 0 || code > 99999999)
                throw tool_error(where + ": station code \"" + station + "\" is not a code");
            gauges.push_back({static_cast<long>(code), one_line(name), uf, {*longitude, *latitude, *altitude}});
        }
    } catch (const tool_error&) {
        // tool_errors already carry a location and pass unchanged; other exceptions from the CSV
        // reader get the file's path prefixed.
        throw;
    } catch (const std::exception& e) {
        throw tool_error(csv.string() + ": " + e.what());
    }
    return gauges;
}

std::vector<rain_gauge> thin_evenly(const std::vector<rain_gauge>& gauges, std::size_t max_count)
{
    std::vector<rain_gauge> pool = gauges;
    // Sorting by code first makes the starting gauge and the tie-breaks depend only on the codes,
    // not on the input order.
    std::sort(pool.begin(), pool.end(), [](const rain_gauge& a, const rain_gauge& b) { return a.code < b.code; });
    if (pool.size() <= max_count) return pool;

    std::vector<bool> taken(pool.size(), false);
    // nearest[i] is the distance from gauge i to its closest kept gauge. Each round compares it
    // only with the gauge just kept, so a round costs one distance per untaken gauge.
    std::vector<double> nearest(pool.size(), std::numeric_limits<double>::infinity());
    std::vector<rain_gauge> kept;
    std::size_t next = 0; // the lowest code first
    while (kept.size() < max_count) {
        taken[next] = true;
        kept.push_back(pool[next]);
        std::size_t farthest = 0;
        // The pool is larger than max_count, so an untaken gauge remains every round. Starting at
        // -1 lets even a gauge at distance 0 (a duplicate place) be picked.
        double farthest_distance = -1;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            if (taken[i]) continue;
            // Worked example: after keeping A, with B 10 km and C 50 km away, C is kept next. B's
            // nearest then becomes the smaller of 10 km and its distance to C.
            nearest[i] = std::min(nearest[i], distance_km(pool[i].place, pool[next].place));
            if (nearest[i] > farthest_distance) { // strict: ties keep the lower code
                farthest = i;
                farthest_distance = nearest[i];
            }
        }
        next = farthest;
    }
    std::sort(kept.begin(), kept.end(), [](const rain_gauge& a, const rain_gauge& b) { return a.code < b.code; });
    return kept;
}

std::vector<rain_gauge> area_station_list(const std::vector<rain_gauge>& gauges, int area,
                                          const std::vector<position>& fitted_places, double max_distance_km)
{
    std::vector<rain_gauge> candidates;
    for (const rain_gauge& g : gauges) {
        // Membership comes from the state alone; the distance test only drops gauges far from
        // every fitted place.
        if (area_of_state(g.uf) != area) continue;
        const bool near = std::any_of(fitted_places.begin(), fitted_places.end(),
                                      [&](const position& p) { return distance_km(p, g.place) <= max_distance_km; });
        if (near) candidates.push_back(g);
    }
    return thin_evenly(candidates, max_stations);
}

std::string station_file_text(const std::vector<rain_gauge>& gauges)
{
    // Each station line holds longitude, latitude, altitude, the eight-digit code, the state's
    // IBGE code and the name. The IBGE code is 0 for a state outside the nine.
    std::string text = std::to_string(gauges.size()) + "\r\n";
    for (const rain_gauge& g : gauges) {
        text += shortest_text(g.place.lon) + ' ' + shortest_text(g.place.lat) + ' ' + shortest_text(g.place.alt) + ' ' +
                code_text(g.code) + ' ' + std::to_string(state_ibge_code(g.uf)) + ' ' + g.name + "\r\n";
    }
    return text;
}

} // namespace data_tools
