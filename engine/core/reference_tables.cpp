// reference_tables.cpp: an area found by its file code.
#include "engine/core/reference_tables.h"

namespace engine {

int area_of_code(std::string_view code)
{
    for (int area = 1; area <= area_count; ++area)
        if (area_table[static_cast<std::size_t>(area)].code == code) return area;
    return 0;
}

} // namespace engine
