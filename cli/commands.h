// commands.h: the three commands of ruzerur-cli: the places of a file, the registered stations of
// an area, the series of one place.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/options.h"
#include "engine/geography/state_map.h"
#include "engine/model/coefficients.h"

namespace cli {

/// pontos: every place of the input, streamed: the memory taken does not grow with the input.
/// @throws input_error, engine::data_error.
void run_points(const options& o, const std::filesystem::path& data_dir);

/// postos: the registered stations of the area given. @throws input_error, engine::data_error.
void run_stations(const options& o, const std::filesystem::path& data_dir);

/// serie ARQUIVO: the series of every place of the input, a row per year and month.
/// @throws input_error, engine::data_error.
void run_series_file(const options& o, const std::filesystem::path& data_dir);

/// serie: the series of one place, after the series window's range checks.
/// @throws input_error, engine::data_error.
void run_series(const options& o, const std::filesystem::path& data_dir);

/// The coefficients of each area, read from the data folder the first time an area is needed.
class area_models
{
public:
    explicit area_models(std::filesystem::path data_dir) : m_dir(std::move(data_dir)) {}

    /// The rows of area 1..3. @throws engine::data_error when its files cannot be read.
    const engine::model_by_month& of(int area);

private:
    std::filesystem::path m_dir;
    std::array<std::optional<engine::model_by_month>, 4> m_models;
};

/// The state outlines of the data folder. @throws engine::data_error.
engine::state_map read_outlines(const std::filesystem::path& data_dir);

/// The area 1..3 of a place for --area auto: that of its state (from engine::state_of_place), or 0
/// when it lies outside the nine states of the areas.
int auto_area(const engine::state_outline* state);

/// Why a place has no area for --area auto.
std::string outside_states_text(double lon, double lat);

/// Writes "ruzerur-cli: aviso: text" on standard error.
void notice(const std::string& text);

} // namespace cli
