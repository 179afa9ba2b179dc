// place_files.h: the files the program's place window reads beside the coefficients: the
// gazetteer of municipal seats, the stations each area's surfaces were fitted to, and the
// cross-validated errors with the altitude suggestion's error (formats in engine/geography/gazetteer.h and
// engine/model/fit_quality.h).
#pragma once

#include <filesystem>
#include <string>

#include "engine/model/fit_quality.h"
#include "tools/coefficient_fit.h"
#include "tools/residual_fit.h"

namespace data_tools {

/// The gazetteer file of the municipalities CSV (columns codigo_ibge, nome, uf, lon, lat, alt_m;
/// alt_m may be empty), in the CSV's order. Only seats of the nine states of the areas are taken.
/// @throws tool_error when the file is missing or a field is malformed.
std::string gazetteer_file_text(const std::filesystem::path& csv);

/// The fit-station file: for each area, every station its surfaces of any kind and month were
/// fitted to (the area's own and the neighbours that joined), in code order, at the position the
/// fit used, named as the normals name it.
std::string fit_stations_file_text(const normals_source& source, const all_area_fits& fits);

/// The accuracy file: the cross-validated RMSE and bias of every area, kind and month, the
/// altitude suggestion's leave-one-out error, then the refined estimate's RMSE, bias and share of
/// errors within ± one standard error.
std::string accuracy_file_text(const all_area_fits& fits, const engine::altitude_error& altitude,
                               const all_residual_fits& refined);

} // namespace data_tools
