// coefficient_files.h: writing the coefficient files the program reads.
//
// One file per area and kind (area code + ".med", ".max", ".min"): twelve lines, January first,
// each a three-letter month tag and eleven numbers, c1..c10 of the surface and the fit's
// coefficient of determination, which the program stores but does not use. Numbers are written
// in their shortest exact form, so the program computes with exactly the fitted values.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tools/area_fit.h"

namespace data_tools {

/// Month tags of the coefficient files, January to December.
inline constexpr std::array<std::string_view, months> month_tags{"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                                                 "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

/// The text of one coefficient file: twelve lines ending in CR LF.
std::string coefficient_file_text(const area_kind_fit& fit);

} // namespace data_tools
