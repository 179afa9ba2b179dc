// rebuild_data.h: every data file shipped beside the program, made from the sources in one go.
#pragma once

#include <filesystem>
#include <ostream>

namespace data_tools {

/// Where each source lies under the sources folder.
inline constexpr const char* normals_folder = "derived-ne-station-normals";
inline constexpr const char* rain_gauge_inventory = "ana-hidroweb-station-inventory/hidroweb_metadata_NE9.csv";
inline constexpr const char* tsa_index = "sst-indices/psl-climate-indices/tsa.data";
inline constexpr const char* state_outlines = "states/ne_states.geojson";
inline constexpr const char* municipalities = "ibge-municipalities/ne_municipalities.csv";

/// Gauges farther than this from every station a surface was fitted to are left out of the
/// station files: there the surface would only extrapolate.
inline constexpr double station_reach_km = 250;

/// Writes the coefficient files, the state outlines, the residual model of the refined estimate,
/// data/ACCURACY.md, the station files, the anomaly file, the gazetteer, the fitting stations and
/// the accuracy file of the sources into output (which must exist), reporting each file on log.
/// @throws tool_error when a source is missing or malformed or a file cannot be written.
void rebuild_data(const std::filesystem::path& sources, const std::filesystem::path& output, std::ostream& log);

} // namespace data_tools
