// tables.h: the tables the program fills from its data files, with their fixed capacities.
//
// Every table is indexed from 1 as the program counts (kinds 1..3, coefficients 1..11, months
// 1..12, locations 1..N, series rows 1..M); element 0 of each dimension exists and is unused. The
// tables of lists and estimates take their memory when first filled, not when the program starts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/list_value.h"
#include "engine/core/reference_tables.h"

namespace engine {

inline constexpr int coefficient_count = 11; ///< c1..c10 in the model, c11 stored only
inline constexpr int max_locations = 500;    ///< capacity of a station or point list
inline constexpr int max_series_rows = 2000; ///< capacity of the anomaly series

/// Coefficients of one area: value(kind, k, month) is coefficient k (1..11) of that kind and month.
struct coef_table
{
    std::array<std::array<std::array<double, month_count + 1>, coefficient_count + 1>, kind_count + 1> c{};

    double& at(int kind, int k, int month) { return c.at(kind).at(k).at(month); }
    double at(int kind, int k, int month) const { return c.at(kind).at(k).at(month); }
};

/// Stations or points read from a list file. Entries 1..count are current; a later, shorter list
/// leaves the entries above its count as they were, never read again.
struct location_list
{
    int count = 0;
    std::vector<double> lon;       ///< decimal degrees, west negative
    std::vector<double> lat;       ///< decimal degrees, south negative
    std::vector<double> alt;       ///< metres
    std::vector<list_value> extra; ///< station files only
    std::vector<std::string> name;

    /// Gives every column its full capacity (entries 0..500), keeping what they hold.
    void make_room();
};

/// Estimated temperature (°C) for every kind, month and location.
struct estimate_table
{
    std::vector<double> values; ///< every kind, month and location once first written

    double& at(int kind, int month, int location);
    double at(int kind, int month, int location) const { return values.at(index(kind, month, location)); }

private:
    static std::size_t index(int kind, int month, int location);
};

/// Monthly sea-surface temperature anomalies of the tropical ocean, rows 1..count.
struct sst_series
{
    int count = 0;
    std::vector<double> anomaly; ///< °C
    std::vector<double> year;
    std::vector<int> month; ///< 1..12

    /// Gives every column its full capacity (rows 0..2000), keeping what they hold.
    void make_room();
};

/// Series temperatures (°C) for every row and kind.
struct series_table
{
    std::vector<std::array<double, kind_count + 1>> values; ///< every row and kind once first written

    double& at(int row, int kind)
    {
        if (values.empty()) values.resize(max_series_rows + 1);
        return values.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(kind));
    }
    double at(int row, int kind) const
    {
        return values.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(kind));
    }
};

} // namespace engine
