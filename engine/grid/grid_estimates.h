// grid_estimates.h: the estimates of every cell of a grid (a month, or a figure of the year, of
// one kind), and the zoning of a grid: the cells whose estimates lie between given limits, with
// their area by state.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "engine/grid/grid.h"
#include "engine/model/coefficients.h"
#include "engine/model/fit_quality.h"
#include "engine/model/warming.h"
#include "engine/refined/refined_estimate.h"

namespace engine {

/// What an estimate of a kind covers: a month 1..12, or one of these figures of the twelve.
inline constexpr int year_mean_period = 13;     ///< the mean of the twelve months
inline constexpr int coldest_month_period = 14; ///< the lowest of the twelve months, place by place
inline constexpr int warmest_month_period = 15; ///< the highest of the twelve months
inline constexpr int period_count = 15;

/// Names of the periods 1..15 as the windows show them; element 0 is unused.
inline constexpr std::array<std::string_view, period_count + 1> period_display_names{
    "",        "Janeiro",  "Fevereiro", "Março",       "Abril",         "Maio",           "Junho",
    "Julho",   "Agosto",   "Setembro",  "Outubro",     "Novembro",      "Dezembro",       "Ano (média)",
    "Mês mais frio", "Mês mais quente"};

/// The coefficients of the three areas, months side by side; element 0 unused.
using area_model_set = std::array<model_by_month, area_count + 1>;

/// The coefficient files of the three areas in dir. @throws data_error as load_coefficients.
area_model_set load_area_models(const std::filesystem::path& dir);

/// The cells of a grid with what their estimates need, row after row.
struct grid_cells
{
    grid_geometry geometry;
    std::vector<float> alt;          ///< metres, as the estimates take it
    std::vector<std::uint8_t> state; ///< 0: no estimate (at sea, outside the nine states, no altitude); else 1 + index in the state map
    std::vector<std::uint8_t> area;  ///< the area 1..3 of the cell's state, 0 where state is 0
};

/// Value of a cell without an estimate in the layers below.
inline constexpr float no_estimate = std::numeric_limits<float>::quiet_NaN();

/// The refined areas, by area 1..3 (element 0 unused); nullptr leaves an area's cells as the surface.
using refined_area_set = std::array<const refined_area*, area_count + 1>;

/// What the refined estimate adds to the surface at every cell of a grid, for every kind and
/// month, worked out once: the twelve months of a kind share a cell's distances to the stations,
/// and a layer of the refined estimate then costs the surface's and a sum. Cells without an
/// estimate take no room; 144 bytes a cell with one.
class grid_refinement
{
public:
    grid_refinement() = default;
    grid_refinement(const grid_cells& cells, const refined_area_set& areas);

    /// refined − surface at a cell, kind 1..3 and month 1..12 (°C); 0 for a cell without an estimate.
    double correction(std::size_t cell, int kind, int month) const;

    /// The corrections of the cells from cell on, which all have an estimate, row after row of
    /// kind_count × month_count (kind 1's months first).
    const float* corrections_from(std::size_t cell) const;

    std::size_t cells() const { return m_index.size(); }

private:
    static constexpr std::uint32_t none = 0xFFFFFFFFu;
    std::vector<std::uint32_t> m_index; ///< per cell: its first value in m_value / 36, or none
    std::vector<float> m_value;
};

/// The estimate of kind 1..3 over period 1..15 at every cell, into out (one value per cell, NaN
/// where there is no estimate). A cell's value is the one estimate_place gives at the cell's
/// centre and altitude (a figure of the year: of its twelve months), as a float. With a
/// refinement (made of these cells), the refined estimate: each month corrected before the
/// figures of the year are taken. Under a warming scenario, that value + its degrees (warm) before it
/// becomes a float: the float of the number `pontos --aquecimento` prints.
void estimate_layer(const grid_cells& cells, const area_model_set& models, int kind, int period, std::span<float> out,
                    const grid_refinement* refinement = nullptr, warming_scenario scenario = {});

/// The error (°C) of an estimate of kind over period from the errors of its 36 months (the
/// place's standard errors, or area_errors): the month's, the mean of the twelve months' for the
/// year, and for the coldest or warmest month that of the month that is coldest or warmest at the
/// place (month_at: 1..12, 0 when unknown, then the mean of the twelve).
double period_error(const place_estimates& errors, int kind, int period, int month_at = 0);

/// The cross-validated error (°C) of the surface estimate of kind over period in area 1..3, as
/// period_error takes it from the area's errors by month.
double surface_error(const accuracy_table& accuracy, int area, int kind, int period, int month_at = 0);

/// An estimate over a period with its error, both °C.
struct period_estimate
{
    double value = 0;
    double error = 0;
};

/// The refined estimate of kind 1..3 over period 1..15 at a place (decimal degrees, metres), with
/// its standard error (period_error of the place's own errors; the coldest or warmest month is
/// the refined estimate's).
period_estimate refined_period(const model_by_month& model, const refined_area& refined, int kind, int period,
                               double lon, double lat, double alt);

/// The month 1..12 whose estimate of kind is lowest (coldest) or highest at a place.
int extreme_month(const model_by_month& model, int kind, bool coldest, double lon, double lat, double alt);

/// One condition of a zoning query: the estimate of kind over period between low and high °C,
/// both included.
struct zoning_condition
{
    int kind = 1;
    int period = year_mean_period;
    double low = 0;
    double high = 0;
};

/// What a zoning query found.
struct zoning_result
{
    std::vector<std::uint8_t> meets; ///< per cell: 1 when every condition holds
    std::vector<double> km2;         ///< by state: 1 + index in the state map, as grid_cells::state
    double total_km2 = 0;
    std::size_t cells = 0; ///< cells that meet the conditions
};

/// The cells of cells whose layers meet every condition: layers[i] holds the estimates of
/// conditions[i] (estimate_layer), one per cell. Areas are those of the cells on the ellipsoid,
/// summed by state. @throws std::invalid_argument when the sizes disagree.
///
/// Under a warming scenario the layers are still today's: a cell meets a condition when its
/// estimate warmed by C lies between the limits, which is tested as today's estimate between the
/// limits lowered by C (lowered_limits), so that the zone under a scenario is exactly today's zone
/// of the lowered query, cell for cell.
zoning_result zone(const grid_cells& cells, std::span<const zoning_condition> conditions,
                   std::span<const std::span<const float>> layers, std::size_t state_count,
                   warming_scenario scenario = {});

/// A condition on the warmed estimate as a condition on today's: both limits lowered by the scenario's degrees.
zoning_condition lowered_limits(zoning_condition condition, warming_scenario scenario);

} // namespace engine
