// tables.cpp: the tables' memory, taken when first filled, and the estimate table's index arithmetic.
#include "engine/core/tables.h"

#include <stdexcept>

namespace engine {

void location_list::make_room()
{
    constexpr std::size_t size = max_locations + 1;
    // Columns already at full size are left alone; otherwise resize keeps the entries they hold.
    if (lon.size() >= size) return;
    lon.resize(size);
    lat.resize(size);
    alt.resize(size);
    extra.resize(size);
    name.resize(size);
}

void sst_series::make_room()
{
    constexpr std::size_t size = max_series_rows + 1;
    if (anomaly.size() >= size) return;
    anomaly.resize(size);
    year.resize(size);
    month.resize(size);
}

double& estimate_table::at(int kind, int month, int location)
{
    // Memory is taken on the first write: 4 × 13 × 501 = 26052 zeroed doubles. The const at reads
    // without allocating, so it throws until a write has happened.
    if (values.empty()) values.resize((kind_count + 1) * (month_count + 1) * (max_locations + 1));
    return values.at(index(kind, month, location));
}

std::size_t estimate_table::index(int kind, int month, int location)
{
    // Each dimension is checked on its own, because a bad month with a small location could still
    // give a flat index inside values.
    if (kind < 0 || kind > kind_count || month < 0 || month > month_count || location < 0 || location > max_locations)
        throw std::out_of_range("estimate_table index");
    // Location varies fastest, then month, then kind: kind 1, month 2, location 3 gives
    // (1×13+2)×501+3 = 7518.
    return (static_cast<std::size_t>(kind) * (month_count + 1) + static_cast<std::size_t>(month)) *
               (max_locations + 1) +
           static_cast<std::size_t>(location);
}

} // namespace engine
