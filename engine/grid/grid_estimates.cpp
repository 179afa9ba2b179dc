// grid_estimates.cpp: the estimates of every cell of a grid, and zoning.
#include "engine/grid/grid_estimates.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/app_state.h"
#include "engine/model/place_climate.h"

namespace engine {

namespace {

// Cells estimated together: the arithmetic of one block is written out for a fixed count, which
// the compiler turns into vector instructions.
constexpr std::size_t block = 8;

// The coordinates of a run of cells of one row, padded to whole blocks.
struct run_places
{
    std::vector<double> lon, lon2, alt, alt2;

    void fill(const grid_geometry& g, const float* alt_of_cells, int column0, std::size_t count)
    {
        const std::size_t padded = (count + block - 1) / block * block;
        for (auto* v : {&lon, &lon2, &alt, &alt2}) v->resize(padded);
        for (std::size_t i = 0; i < padded; ++i) {
            const std::size_t at = std::min(i, count - 1);
            lon[i] = g.lon(column0 + static_cast<int>(at));
            alt[i] = alt_of_cells[at];
            lon2[i] = lon[i] * lon[i];
            alt2[i] = alt[i] * alt[i];
        }
    }
    std::size_t padded() const { return lon.size(); }
};

// One month of one kind along a run, term by term as estimate_kind sums it (the same bits).
void month_values(const model_by_month& model, int kind, int month, double lat, const run_places& p, double* out)
{
    const auto& c = model.c[static_cast<std::size_t>(kind)];
    const auto m = static_cast<std::size_t>(month);
    const double c1 = c[1][m], c2 = c[2][m], c3lat = c[3][m] * lat, c4 = c[4][m], c5 = c[5][m];
    const double c6lat2 = c[6][m] * (lat * lat), c7 = c[7][m], c8 = c[8][m], c9 = c[9][m], c10lat = c[10][m] * lat;
    for (std::size_t i0 = 0; i0 < p.padded(); i0 += block)
        for (std::size_t i = i0; i < i0 + block; ++i) {
            const double lon = p.lon[i], alt = p.alt[i];
            double t = c1;
            t += c2 * lon;
            t += c3lat;
            t += c4 * alt;
            t += c5 * p.lon2[i];
            t += c6lat2;
            t += c7 * p.alt2[i];
            t += c8 * lon * lat;
            t += c9 * lon * alt;
            t += c10lat * alt;
            out[i] = t;
        }
}

constexpr std::size_t corrections_per_cell = kind_count * month_count;

// Adds the refined estimate's corrections of kind and month to the count values of a run
// (corrections: those of the run's first cell on; nullptr: the surface, nothing added).
void add_corrections(const float* corrections, std::size_t count, int kind, int month, double* values)
{
    if (!corrections) return;
    const auto at = static_cast<std::size_t>((kind - 1) * month_count + month - 1);
    for (std::size_t i = 0; i < count; ++i) values[i] += corrections[i * corrections_per_cell + at];
}

// The estimate of kind over period along a run of count cells, into out (padded length), with the
// refined estimate's corrections when given.
void period_values(const model_by_month& model, int kind, int period, double lat, const run_places& p,
                   const float* corrections, std::size_t count, std::vector<double>& month, std::vector<double>& out)
{
    out.resize(p.padded());
    if (period >= 1 && period <= month_count) {
        month_values(model, kind, period, lat, p, out.data());
        add_corrections(corrections, count, kind, period, out.data());
        return;
    }
    month.resize(p.padded());
    for (int m = 1; m <= month_count; ++m) {
        double* target = m == 1 ? out.data() : month.data();
        month_values(model, kind, m, lat, p, target);
        add_corrections(corrections, count, kind, m, target);
        if (m == 1) {
            // The year's mean is summed from 0 as monthly_climate::annual_mean sums it.
            if (period == year_mean_period)
                for (double& v : out) v = 0.0 + v;
            continue;
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (period == year_mean_period)
                out[i] += month[i];
            else if (period == coldest_month_period)
                out[i] = std::min(out[i], month[i]);
            else
                out[i] = std::max(out[i], month[i]);
        }
    }
    if (period == year_mean_period)
        for (double& v : out) v /= month_count;
}

void check_kind_period(int kind, int period)
{
    if (kind < 1 || kind > kind_count || period < 1 || period > period_count)
        throw std::out_of_range("grid estimate: kind or period out of range");
}

} // namespace

area_model_set load_area_models(const std::filesystem::path& dir)
{
    area_model_set models{};
    for (int area = 1; area <= area_count; ++area)
        models[static_cast<std::size_t>(area)] =
            arrange_by_month(load_coefficients(dir, area_table[static_cast<std::size_t>(area)].code));
    return models;
}

// Works in two passes. The first pass numbers the cells with a nonzero area 0, 1, 2… in cell
// order, so that only those cells take room in m_value. The second pass fills each numbered cell's
// 36 floats.
grid_refinement::grid_refinement(const grid_cells& cells, const refined_area_set& areas)
{
    const std::size_t n = cells.geometry.cells();
    if (cells.alt.size() != n || cells.area.size() != n) throw std::invalid_argument("grid refinement: sizes differ");
    // Cells left at none have no estimate and no room in m_value.
    m_index.assign(n, none);
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (cells.area[i] != 0) m_index[i] = static_cast<std::uint32_t>(count++);
    // Every value starts at zero, so a cell whose area has no refined_area (a nullptr in areas)
    // keeps zero corrections and gets the surface estimate.
    m_value.assign(count * corrections_per_cell, 0.0f);
    const grid_geometry& g = cells.geometry;
    const auto columns = static_cast<std::size_t>(g.columns);
    for (std::size_t i = 0; i < n; ++i) {
        const refined_area* refined = m_index[i] == none ? nullptr : areas[cells.area[i]];
        if (!refined) continue;
        place_estimates correction{}; // refine adds the corrections to the values it is given
        // Cells are stored row after row: the column is i % columns and the row is i / columns,
        // which locate the cell's centre.
        refined->refine(correction, nullptr, g.lon(static_cast<int>(i % columns)), g.lat(static_cast<int>(i / columns)),
                        cells.alt[i]);
        float* to = m_value.data() + std::size_t(m_index[i]) * corrections_per_cell;
        // Values are written kind by kind with the months inner, the same layout that
        // add_corrections and correction index into.
        for (std::size_t k = 1; k <= kind_count; ++k)
            for (std::size_t m = 1; m <= month_count; ++m) *to++ = static_cast<float>(correction[k][m]);
    }
}

// m_index.at throws std::out_of_range for a cell past the grid. The kind and month are not checked
// here.
double grid_refinement::correction(std::size_t cell, int kind, int month) const
{
    if (m_index.at(cell) == none) return 0;
    return m_value[std::size_t(m_index[cell]) * corrections_per_cell +
                   static_cast<std::size_t>((kind - 1) * month_count + month - 1)];
}

// estimate_layer calls this only at the first cell of a run of nonzero area, so the run's cells
// follow one another, 36 floats apart.
const float* grid_refinement::corrections_from(std::size_t cell) const
{
    if (m_index.at(cell) == none) throw std::invalid_argument("grid refinement: a cell without an estimate");
    return m_value.data() + std::size_t(m_index[cell]) * corrections_per_cell;
}

void estimate_layer(const grid_cells& cells, const area_model_set& models, int kind, int period, std::span<float> out,
                    const grid_refinement* refinement, warming_scenario scenario)
{
    // Kind and period are checked before out is touched, so a bad request leaves the layer as it
    // was.
    check_kind_period(kind, period);
    const grid_geometry& g = cells.geometry;
    if (out.size() != g.cells() || cells.alt.size() != g.cells() || cells.area.size() != g.cells() ||
        (refinement && refinement->cells() != g.cells()))
        throw std::invalid_argument("grid estimate: sizes differ");
    // Cells skipped below (area 0) keep this NaN.
    std::fill(out.begin(), out.end(), no_estimate);
    // These buffers are reused by every run of every row, so vectors are not allocated run by run.
    run_places places;
    std::vector<double> month, values;
    const auto columns = static_cast<std::size_t>(g.columns);
    for (int row = 0; row < g.rows; ++row) {
        const std::size_t first = static_cast<std::size_t>(row) * columns;
        const std::uint8_t* area = cells.area.data() + first;
        const double lat = g.lat(row);
        // Runs of cells of one area: each takes its area's surfaces.
        for (std::size_t start = 0; start < columns;) {
            if (area[start] == 0) {
                ++start;
                continue;
            }
            std::size_t end = start + 1;
            while (end < columns && area[end] == area[start]) ++end;
            // The altitude pointer and the starting column are those of the run's first cell, so
            // fill computes the run's own longitudes.
            places.fill(g, cells.alt.data() + first + start, static_cast<int>(start), end - start);
            // The area byte indexes models directly, which relies on areas being 1..3 as
            // grid_cells states.
            period_values(models[area[start]], kind, period, lat, places,
                          refinement ? refinement->corrections_from(first + start) : nullptr, end - start, month,
                          values);
            // Under a scenario, warm is applied to the double before it is narrowed to float.
            if (scenario.today())
                for (std::size_t i = start; i < end; ++i) out[first + i] = static_cast<float>(values[i - start]);
            else
                for (std::size_t i = start; i < end; ++i)
                    out[first + i] = static_cast<float>(warm(values[i - start], scenario));
            start = end;
        }
    }
}

// A month returns its own error. The coldest or warmest month returns the error of month_at when
// month_at is 1..12. The year, and an unknown month_at, fall through to the mean of the twelve.
double period_error(const place_estimates& errors, int kind, int period, int month_at)
{
    check_kind_period(kind, period);
    const auto& months = errors[static_cast<std::size_t>(kind)];
    // check_kind_period has already made period at least 1, so this branch covers the months
    // 1..12.
    if (period <= month_count) return months[static_cast<std::size_t>(period)];
    if (period != year_mean_period && month_at >= 1 && month_at <= month_count)
        return months[static_cast<std::size_t>(month_at)];
    double sum = 0;
    for (int m = 1; m <= month_count; ++m) sum += months[static_cast<std::size_t>(m)];
    return sum / month_count;
}

double surface_error(const accuracy_table& accuracy, int area, int kind, int period, int month_at)
{
    // area_errors supplies the area's errors by month, in the same layout as a place's errors.
    return period_error(area_errors(accuracy, area), kind, period, month_at);
}

period_estimate refined_period(const model_by_month& model, const refined_area& refined, int kind, int period,
                               double lon, double lat, double alt)
{
    check_kind_period(kind, period);
    const refined_place place = estimate_refined(model, refined, lon, lat, alt);
    const auto& months = place.value[static_cast<std::size_t>(kind)];
    // The search starts at element 1, so the unused element 0 never wins.
    const auto first = months.begin() + 1;
    int month_at = 0;
    double value = 0;
    if (period <= month_count) {
        value = months[static_cast<std::size_t>(period)];
    } else if (period == year_mean_period) {
        for (int m = 1; m <= month_count; ++m) value += months[static_cast<std::size_t>(m)];
        value /= month_count;
    } else {
        // min_element and max_element return the first of equal values, so a tie goes to the
        // earliest month. Subtracting from begin() turns the iterator straight into the month
        // number 1..12.
        const auto extreme = period == coldest_month_period ? std::min_element(first, months.end())
                                                            : std::max_element(first, months.end());
        month_at = static_cast<int>(extreme - months.begin());
        value = *extreme;
    }
    // month_at stays 0 for a single month and for the year, cases in which period_error does not
    // read it.
    return {value, period_error(place.error, kind, period, month_at)};
}

int extreme_month(const model_by_month& model, int kind, bool coldest, double lon, double lat, double alt)
{
    // This uses the surface estimate (estimate_kind), not the refined one. On a tie the earliest
    // month wins.
    const auto months = estimate_kind(model, kind, lon, lat, alt);
    const auto first = months.begin() + 1;
    return static_cast<int>((coldest ? std::min_element(first, months.end()) : std::max_element(first, months.end())) -
                            months.begin());
}

zoning_condition lowered_limits(zoning_condition condition, warming_scenario scenario)
{
    // Both limits are lowered by the scenario's degrees. For example, 20..25 °C under +2 °C
    // becomes 18..23 °C, which is then tested against today's layer.
    condition.low -= scenario.celsius;
    condition.high -= scenario.celsius;
    return condition;
}

zoning_result zone(const grid_cells& cells, std::span<const zoning_condition> given,
                   std::span<const std::span<const float>> layers, std::size_t state_count, warming_scenario scenario)
{
    // The conditions are copied because given is a const span and the limits must be lowered.
    std::vector<zoning_condition> conditions(given.begin(), given.end());
    for (zoning_condition& c : conditions) c = lowered_limits(c, scenario);
    const std::size_t n = cells.geometry.cells();
    if (layers.size() != conditions.size() || cells.state.size() != n)
        throw std::invalid_argument("zoning: sizes differ");
    for (const auto& layer : layers)
        if (layer.size() != n) throw std::invalid_argument("zoning: sizes differ");
    zoning_result result;
    result.meets.assign(n, 0);
    // km2 has one slot per state number, with slot 0 unused, since state 0 marks a cell without an
    // estimate.
    result.km2.assign(state_count + 1, 0.0);
    const grid_geometry& g = cells.geometry;
    for (int row = 0; row < g.rows; ++row) {
        const double lat = g.lat(row);
        // A cell's area depends only on its latitude band (lat ± step_y/2) and its width step_x,
        // so it is computed once per row.
        const double cell_km2 = cell_area_km2(lat - g.step_y / 2, lat + g.step_y / 2, g.step_x);
        for (int column = 0; column < g.columns; ++column) {
            const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(g.columns) +
                                  static_cast<std::size_t>(column);
            const std::uint8_t state = cells.state[i];
            // Cells of state 0, or of a state above state_count, are neither marked nor counted,
            // whatever their layers hold.
            if (state == 0 || state > state_count) continue;
            bool meets = true;
            // The loop stops at the first failing condition. With no conditions, every cell of a
            // valid state meets the query.
            for (std::size_t k = 0; k < conditions.size() && meets; ++k) {
                const float v = layers[k][i];
                meets = v >= conditions[k].low && v <= conditions[k].high; // false for NaN
            }
            if (!meets) continue;
            result.meets[i] = 1;
            result.km2[state] += cell_km2;
            ++result.cells;
        }
    }
    // The total starts at state 1, matching the unused slot 0.
    for (std::size_t s = 1; s < result.km2.size(); ++s) result.total_km2 += result.km2[s];
    return result;
}

} // namespace engine
