// state_outline_file.h: the state outlines the program reads (ne_states.txt), made from the
// GeoJSON outlines of the states.
#pragma once

#include <filesystem>
#include <string>

namespace data_tools {

/// The compact outline file of the states of a GeoJSON feature collection whose features carry
/// "sigla", "nome", "codigo_ibge" and "area" and a Polygon or MultiPolygon geometry (see
/// engine/geography/state_map.h for the layout). Each state's label point is the centroid of the outer ring
/// of its largest polygon.
/// @throws tool_error when the file is missing or not such a collection.
std::string state_outline_file_text(const std::filesystem::path& geojson);

} // namespace data_tools
