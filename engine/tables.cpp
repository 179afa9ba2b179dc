// tables.cpp: index arithmetic of the estimate table.
#include "engine/tables.h"

#include <stdexcept>

namespace engine {

std::size_t estimate_table::index(int kind, int month, int location)
{
    // Each bound is inclusive, so every dimension has count + 1 slots.
    if (kind < 0 || kind > kind_count || month < 0 || month > month_count || location < 0 || location > max_locations)
        throw std::out_of_range("estimate_table index");
    // Location varies fastest, then month, then kind: kind 1, month 2, location 3 lands at
    // (month_count + 3) × (max_locations + 1) + 3.
    return (static_cast<std::size_t>(kind) * (month_count + 1) + static_cast<std::size_t>(month)) *
               (max_locations + 1) +
           static_cast<std::size_t>(location);
}

} // namespace engine
