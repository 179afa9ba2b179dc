// fit_quality.h: what the data tools record of each area's fit beside the coefficient files: the
// cross-validated error of every area, kind and month ("accuracy.txt") and the stations the
// surfaces were fitted to ("fit_stations.txt").
//
// "accuracy.txt" holds the number of rows (108), then one line per area, kind and month:
// "area kind month rmse bias" (°C; bias is estimate − normal), then a line
// "altitude points median p90": the leave-one-out error (m) of the altitude suggestion over its
// known points (altitude_suggestion.h), then, in files that have it, a line "refined 108" and one
// line per area, kind and month "area kind month rmse bias within": the refined estimate's
// (refined_estimate.h) leave-one-station-out error and the share (0..1) of those errors within ±
// the standard error it gave. A reader that stops after the altitude line reads the file as before.
// "fit_stations.txt" holds the number of stations, then one line per area and station:
// "area own code longitude latitude altitude name", own 1 for a station of the area and 0 for a
// neighbour within reach that joined the fit, the name running to the end of the line.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/app_state.h"
#include "engine/geography/state_map.h"

namespace engine {

inline constexpr std::string_view accuracy_file_name = "accuracy.txt";
inline constexpr std::string_view fit_stations_file_name = "fit_stations.txt";

/// Leave-one-station-out error of one area, kind and month, °C.
struct cv_error
{
    double rmse = 0;
    double bias = 0; ///< mean of estimate − normal
};

/// Leave-one-out error of the altitude suggestion, metres.
struct altitude_error
{
    std::size_t points = 0;
    double median = 0; ///< of the absolute errors
    double p90 = 0;    ///< 90th percentile of the absolute errors
};

/// Leave-one-station-out error of the refined estimate of one area, kind and month.
struct refined_cv_error
{
    double rmse = 0;   ///< °C
    double bias = 0;   ///< °C, mean of estimate − normal
    double within = 0; ///< share (0..1) of the errors within ± their standard error
};

struct accuracy_table
{
    /// error[area][kind][month], areas 1..3, kinds 1..3, months 1..12; index 0 unused.
    std::array<std::array<std::array<cv_error, month_count + 1>, kind_count + 1>, area_count + 1> error{};
    altitude_error altitude;
    /// refined[area][kind][month] as error; valid only when has_refined.
    std::array<std::array<std::array<refined_cv_error, month_count + 1>, kind_count + 1>, area_count + 1> refined{};
    bool has_refined = false; ///< the file holds the refined estimate's errors

    const cv_error& at(int area, int kind, int month) const;
    /// The refined estimate's error, or nullptr when the file holds none.
    const refined_cv_error* refined_at(int area, int kind, int month) const;
};

/// The accuracy file at path. @throws data_error when it is missing, unreadable, malformed, or
/// lacks or repeats an area, kind and month (in either section).
accuracy_table read_accuracy(const std::filesystem::path& path);

/// One station a surface of an area was fitted to.
struct fit_station
{
    int area = 0;     ///< 1..3
    bool own = true;  ///< a station of the area's states (false: a neighbour that joined the fit)
    std::string code; ///< INMET station code
    geo_point place;  ///< decimal degrees
    double alt = 0;   ///< metres
    std::string name;
};

/// The fit-station file at path. @throws data_error when it is missing, unreadable or malformed.
std::vector<fit_station> read_fit_stations(const std::filesystem::path& path);

} // namespace engine
