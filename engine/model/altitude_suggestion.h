// altitude_suggestion.h: an altitude for a place picked by longitude and latitude alone, from the
// altitudes known nearby (municipal seats, rain gauges, stations), with its leave-one-out error.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/geography/gazetteer.h"
#include "engine/geography/state_map.h"
#include "engine/model/fit_quality.h"

namespace engine {

/// A place whose altitude is known, metres.
struct known_altitude
{
    geo_point place;
    double alt = 0;
};

/// Great-circle distance in km between two places (sphere of the Earth's mean radius, 6,371 km).
double distance_km(geo_point a, geo_point b);

/// How a suggestion weighs the known altitudes: the inverse-distance weighted mean of the
/// neighbours nearest (weight 1 / distance^power); neighbours 1 is the nearest known altitude.
struct suggestion_method
{
    int neighbours = 8;
    double power = 2;
};

/// The method the program uses, chosen by measuring the leave-one-out error of several (the
/// measure_altitude_suggestion tool prints them): over the shipped known points the 8 nearest
/// weighed by 1 / d² beat the nearest alone and every other mix tried.
inline constexpr suggestion_method shipped_suggestion{8, 2};

class altitude_suggester
{
public:
    altitude_suggester() = default;
    explicit altitude_suggester(std::vector<known_altitude> points, suggestion_method method = shipped_suggestion);

    const std::vector<known_altitude>& points() const { return m_points; }

    /// The suggested altitude (m) at a place (decimal degrees); a place within 1 m of a known one
    /// gets its altitude. Empty when no altitude is known.
    std::optional<double> suggest(geo_point place) const;

    /// Suggestion − known altitude at every known point, each suggested from the others (and
    /// without any other point within 1 m of it), in the order of points().
    std::vector<double> leave_one_out_errors() const;

private:
    std::optional<double> suggest_without(geo_point place, std::size_t left_out) const;

    std::vector<known_altitude> m_points;
    suggestion_method m_method;
};

/// Median and 90th percentile (nearest rank) of the absolute values of errors.
altitude_error summarise_errors(const std::vector<double>& errors);

/// Every altitude the program knows, one per place (the first of several at the very same
/// coordinates): the seats of the gazetteer that have one, the rain gauges of the three station
/// files in app_dir and the fitting stations.
/// @throws data_error when a station file cannot be read.
std::vector<known_altitude> known_altitudes(const gazetteer& seats, const std::filesystem::path& app_dir,
                                            const std::vector<fit_station>& stations);

} // namespace engine
