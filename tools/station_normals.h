// station_normals.h: station normals of the Northeast, harmonised to one climate period.
//
// The source table holds, per station, month and period (1961-1990 normals, 1991-2020 normals,
// 2008-2022 means), the mean, maximum and minimum temperature with the station's coordinates as
// each period's list gives them. The fit needs one value per station, kind and month on a single
// base: 1991-2020, the base of the anomaly series too.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace data_tools {

inline constexpr int kinds = 3;   ///< 1 mean, 2 maximum, 3 minimum
inline constexpr int months = 12; ///< 1 January .. 12 December

enum class normal_period { years_1961_1990, years_1991_2020, years_2008_2022 };
inline constexpr int period_count = 3;

/// Label of a period as the source table writes it ("1961-1990", ...).
const char* period_label(normal_period period);

/// One row of the source table: a station, a month and a period.
struct normal_row
{
    normal_period period = normal_period::years_1991_2020;
    std::string code; ///< INMET station code
    std::string name;
    std::string uf;                                     ///< state, two letters
    int area = 0;                                       ///< 1 MA+PI, 2 CE+RN+PB+PE, 3 AL+SE+BA
    double lon = 0;                                     ///< decimal degrees, negative west
    double lat = 0;                                     ///< decimal degrees, negative south
    double alt = 0;                                     ///< metres
    int month = 0;                                      ///< 1..12
    std::array<std::optional<double>, kinds + 1> value; ///< °C by kind 1..3; element 0 unused
    bool flagged = false;                               ///< the source marks the row as suspect
};

/// Reads the long table of station normals. Every row is kept, flagged ones too.
/// @throws tool_error when the file is missing, lacks a column or holds a bad value.
std::vector<normal_row> read_normal_rows(const std::filesystem::path& csv);

/// A station's place: decimal degrees and metres.
struct position
{
    double lon = 0;
    double lat = 0;
    double alt = 0;
};

/// The most recent surveyed position of each station (by code) from the station index: the
/// 1991-2020 list first, then the data files' headers, the operating-station catalogue, the
/// 1981-2010 list and the 1961-1990 list; a list entry with a missing value or altitude 0 is skipped.
/// @throws tool_error as read_normal_rows.
std::map<std::string, position> read_recent_positions(const std::filesystem::path& index_csv);

/// What is added to a period's values to bring them to the 1991-2020 base: by period, kind and
/// month, the mean over the stations that have both of (1991-2020 value - period's value).
struct period_offsets
{
    std::array<std::array<std::array<double, months + 1>, kinds + 1>, period_count> shift{};
    std::array<std::array<std::array<int, months + 1>, kinds + 1>, period_count> stations{};

    double at(normal_period p, int kind, int month) const;
    int count(normal_period p, int kind, int month) const;
};

/// Offsets from the unflagged rows of all nine states. The 1991-2020 offset is zero.
/// @throws tool_error when a period and month has no station in common with 1991-2020.
period_offsets compute_offsets(const std::vector<normal_row>& rows);

/// One station's value for one kind and month, on the 1991-2020 base.
struct observation
{
    std::string code;
    std::string name;
    std::string uf;
    int area = 0;
    position place;
    double value = 0; ///< °C, offset included
    normal_period source = normal_period::years_1991_2020;
};

/// How observations are chosen.
struct harmonising
{
    bool recent_positions = true; ///< place every value at the station's most recent position
    bool shift_1961_1990 = true;  ///< bring 1961-1990 normals to the 1991-2020 base
    bool shift_2008_2022 = true;  ///< bring 2008-2022 means to the 1991-2020 base
};

/// One observation per station that has the kind and month in an unflagged row, all nine states,
/// ordered by code: its 1991-2020 value if any, else its 2008-2022 mean, else its 1961-1990 normal,
/// each shifted by the period's offset as set by how.
std::vector<observation> select_observations(const std::vector<normal_row>& rows, const period_offsets& offsets,
                                             const std::map<std::string, position>& recent, int kind, int month,
                                             const harmonising& how);

} // namespace data_tools
