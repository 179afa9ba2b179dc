// station_normals.cpp: station normals of the Northeast, harmonised to one climate period.
#include "tools/station_normals.h"

#include <cmath>
#include <tuple>
#include <exception>

#include "tools/csv_source.h"
#include "tools/number_text.h"
#include "tools/tool_error.h"

namespace data_tools {

namespace {

normal_period parse_period(const std::string& text, const std::string& where)
{
    // Periods are matched exactly against their labels, and an unknown label stops the read with
    // its file and line.
    for (const auto p :
         {normal_period::years_1961_1990, normal_period::years_1991_2020, normal_period::years_2008_2022})
        if (text == period_label(p)) return p;
    throw tool_error(where + ": unknown period \"" + text + "\"");
}

int whole_number(const std::string& text, int min, int max, const std::string& what)
{
    const double value = required_number(text, what);
    // Values such as 2.5, or 13 for a month, are rejected instead of being truncated or clamped.
    if (value != std::floor(value) || value < min || value > max)
        throw tool_error(what + ": expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                         ", found \"" + text + "\"");
    return static_cast<int>(value);
}

std::string file_error(const std::filesystem::path& path, const std::exception& e)
{
    return path.string() + ": " + e.what();
}

} // namespace

const char* period_label(normal_period period)
{
    switch (period) {
    case normal_period::years_1961_1990:
        return "1961-1990";
    case normal_period::years_1991_2020:
        return "1991-2020";
    case normal_period::years_2008_2022:
        return "2008-2022";
    }
    // Reached only for a value outside the three periods. The empty label matches no period in
    // parse_period.
    return "";
}

std::vector<normal_row> read_normal_rows(const std::filesystem::path& csv)
{
    std::vector<normal_row> rows;
    try {
        csv_reader<13> in(csv.string());
        in.read_header(io::ignore_extra_column, "period", "code", "name", "uf", "area", "lon", "lat", "alt_m", "month",
                       "tmean_c", "tmax_c", "tmin_c", "qc_note");
        std::string period, code, name, uf, area, lon, lat, alt, month, tmean, tmax, tmin, note;
        while (in.read_row(period, code, name, uf, area, lon, lat, alt, month, tmean, tmax, tmin, note)) {
            const std::string where = csv.string() + " line " + std::to_string(in.get_file_line());
            normal_row row;
            row.period = parse_period(period, where);
            row.code = code;
            row.name = name;
            row.uf = uf;
            row.area = whole_number(area, 1, 3, where + " area");
            row.lon = required_number(lon, where + " lon");
            row.lat = required_number(lat, where + " lat");
            row.alt = required_number(alt, where + " alt_m");
            row.month = whole_number(month, 1, months, where + " month");
            // The value array is indexed by kind: 1 mean, 2 maximum, 3 minimum. A blank field
            // leaves that kind missing and keeps the rest of the row.
            row.value[1] = optional_number(tmean, where + " tmean_c");
            row.value[2] = optional_number(tmax, where + " tmax_c");
            row.value[3] = optional_number(tmin, where + " tmin_c");
            // Any text in qc_note flags the row, and flagged rows are left out of both the offsets
            // and the selection.
            row.flagged = !note.empty();
            rows.push_back(std::move(row));
        }
    } catch (const tool_error&) {
        throw;
    } catch (const std::exception& e) {
        throw tool_error(file_error(csv, e));
    }
    return rows;
}

std::map<std::string, position> read_recent_positions(const std::filesystem::path& index_csv)
{
    std::map<std::string, position> recent;
    try {
        csv_reader<16> in(index_csv.string());
        // Most recent list first.
        in.read_header(io::ignore_extra_column, "code", "l91_lon", "l91_lat", "l91_alt_m", "bd_lon", "bd_lat",
                       "bd_alt_m", "cat_lon", "cat_lat", "cat_alt_m", "l81_lon", "l81_lat", "l81_alt_m", "l61_lon",
                       "l61_lat", "l61_alt_m");
        std::string code;
        std::array<std::string, 15> f;
        while (in.read_row(code, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13],
                           f[14])) {
            const std::string where = index_csv.string() + " line " + std::to_string(in.get_file_line());
            // Five lists of three columns each (longitude, latitude, altitude) are tried in column
            // order, and the first complete one with an altitude above 0 gives the position.
            for (std::size_t list = 0; list < 5; ++list) {
                const auto lon = optional_number(f[3 * list], where);
                const auto lat = optional_number(f[3 * list + 1], where);
                const auto alt = optional_number(f[3 * list + 2], where);
                if (lon && lat && alt && *alt > 0) {
                    // emplace does not replace an existing key, so a code repeated on a later row
                    // keeps its first position.
                    recent.emplace(code, position{*lon, *lat, *alt});
                    break;
                }
            }
        }
    } catch (const tool_error&) {
        throw;
    } catch (const std::exception& e) {
        throw tool_error(file_error(index_csv, e));
    }
    return recent;
}

double period_offsets::at(normal_period p, int kind, int month) const
{
    // at() checks every index and throws std::out_of_range for a period, kind or month outside the
    // arrays.
    return shift.at(static_cast<std::size_t>(p)).at(static_cast<std::size_t>(kind)).at(static_cast<std::size_t>(month));
}

int period_offsets::count(normal_period p, int kind, int month) const
{
    return stations.at(static_cast<std::size_t>(p))
        .at(static_cast<std::size_t>(kind))
        .at(static_cast<std::size_t>(month));
}

period_offsets compute_offsets(const std::vector<normal_row>& rows)
{
    // value of (code, month, period) for one kind, unflagged rows only
    std::map<std::tuple<std::string, int, int>, const normal_row*> by_key;
    for (const normal_row& row : rows)
        if (!row.flagged) by_key[{row.code, row.month, static_cast<int>(row.period)}] = &row;

    period_offsets offsets;
    // 1991-2020 is the base and gets no offset computed here.
    for (const auto p : {normal_period::years_1961_1990, normal_period::years_2008_2022}) {
        const auto pi = static_cast<std::size_t>(p);
        for (int kind = 1; kind <= kinds; ++kind) {
            const auto k = static_cast<std::size_t>(kind);
            for (int month = 1; month <= months; ++month) {
                const auto m = static_cast<std::size_t>(month);
                double sum = 0;
                int n = 0;
                // For each kind and month every key is scanned, and the ones of this month and
                // period are paired with the same station's 1991-2020 row.
                for (const auto& [key, row] : by_key) {
                    if (std::get<1>(key) != month || std::get<2>(key) != static_cast<int>(p)) continue;
                    const auto base =
                        by_key.find({std::get<0>(key), month, static_cast<int>(normal_period::years_1991_2020)});
                    if (base == by_key.end() || !base->second->value[k] || !row->value[k]) continue;
                    // The offset is base minus period, so adding it moves an older value onto the
                    // base. For example, 25.0 against a base of 25.6 adds 0.6.
                    sum += *base->second->value[k] - *row->value[k];
                    ++n;
                }
                // Any kind or month with no paired station stops the whole computation, even when
                // that shift is never applied.
                if (n == 0)
                    throw tool_error(std::string("no station has both 1991-2020 and ") + period_label(p) +
                                     " values for kind " + std::to_string(kind) + ", month " + std::to_string(month));
                offsets.shift[pi][k][m] = sum / n;
                offsets.stations[pi][k][m] = n;
            }
        }
    }
    return offsets;
}

std::vector<observation> select_observations(const std::vector<normal_row>& rows, const period_offsets& offsets,
                                             const std::map<std::string, position>& recent, int kind, int month,
                                             const harmonising& how)
{
    // Earlier periods are preferred: a station's 1991-2020 row wins over 2008-2022, and 2008-2022
    // wins over 1961-1990.
    constexpr normal_period preference[] = {normal_period::years_1991_2020, normal_period::years_2008_2022,
                                            normal_period::years_1961_1990};
    std::map<std::string, observation> chosen; // by code, so the result is ordered by code
    std::map<std::string, int> rank;
    const auto k = static_cast<std::size_t>(kind);
    for (const normal_row& row : rows) {
        if (row.flagged || row.month != month || !row.value[k]) continue;
        int r = 0;
        while (preference[r] != row.period) ++r;
        const auto seen = rank.find(row.code);
        // A row of the same or a less preferred period than the one already taken is skipped, so
        // among equals the first row wins. A more preferred row replaces the earlier choice.
        if (seen != rank.end() && seen->second <= r) continue;
        rank[row.code] = r;

        observation obs;
        obs.code = row.code;
        obs.name = row.name;
        obs.uf = row.uf;
        obs.area = row.area;
        obs.place = {row.lon, row.lat, row.alt};
        // When asked to, the index's recent position replaces the row's own. Codes missing from
        // the index keep the row's place.
        if (how.recent_positions)
            if (const auto found = recent.find(row.code); found != recent.end()) obs.place = found->second;
        obs.source = row.period;
        const bool shift = (row.period == normal_period::years_1961_1990 && how.shift_1961_1990) ||
                           (row.period == normal_period::years_2008_2022 && how.shift_2008_2022);
        // 1991-2020 values are never shifted. For example, a 1961-1990 value of 24.8 with an
        // offset of 0.6 becomes 25.4 when shift_1961_1990 is set.
        obs.value = *row.value[k] + (shift ? offsets.at(row.period, kind, month) : 0.0);
        chosen[row.code] = std::move(obs);
    }
    std::vector<observation> result;
    result.reserve(chosen.size());
    // The map orders codes as strings, so the result follows that string order.
    for (auto& entry : chosen) result.push_back(std::move(entry.second));
    return result;
}

} // namespace data_tools
