// place_resolver.cpp: the altitude, state and area of each place read, or why it has no estimate.
#include "cli/place_resolver.h"

#include <cmath>
#include <cstdio>

#include "engine/geography/gazetteer.h"
#include "engine/model/place_checks.h"
#include "engine/model/place_climate.h"
#include "engine/text/text.h"

namespace cli {

namespace {

// "2,3": a distance in km with a decimal comma, as the messages write numbers for people.
std::string kilometres(double km)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", km);
    std::string out = text;
    if (const auto point = out.find('.'); point != std::string::npos) out[point] = ',';
    return out;
}

void add_reason(std::string& warning, std::string_view reason)
{
    if (reason.empty()) return;
    if (!warning.empty()) warning += "; ";
    warning += reason;
}

} // namespace

place_resolver::place_resolver(const std::filesystem::path& data_dir, int area)
    : m_dir(data_dir), m_area(area), m_models(data_dir), m_map(read_outlines(data_dir))
{
}

void place_resolver::estimate(int area, double lon, double lat, double alt, bool refined,
                              engine::place_estimates& values, engine::place_estimates* errors)
{
    values = engine::estimate_place(m_models.of(area), lon, lat, alt);
    if (!refined) {
        if (errors) *errors = engine::area_errors(accuracy(), area);
        return;
    }
    auto& part = m_refined.at(static_cast<std::size_t>(area));
    if (!part) {
        if (!m_residuals) m_residuals = engine::read_residual_models(m_dir / engine::residual_model_file_name);
        part.emplace(*m_residuals, area);
    }
    part->refine(values, errors, lon, lat, alt);
}

const engine::accuracy_table& place_resolver::accuracy()
{
    if (!m_accuracy) m_accuracy = engine::read_accuracy(m_dir / engine::accuracy_file_name);
    return *m_accuracy;
}

const std::string& place_resolver::suggested_origin()
{
    if (m_suggested_origin.empty()) {
        m_suggested_origin = "sugerida";
        // The error is a guide, not a need: without the file the origin is told all the same.
        if (std::filesystem::exists(m_dir / engine::accuracy_file_name))
            m_suggested_origin += " ±" + std::to_string(std::lround(accuracy().altitude.median)) + " m";
    }
    return m_suggested_origin;
}

std::optional<double> place_resolver::suggest_altitude(double lon, double lat)
{
    if (!m_suggester) {
        const std::filesystem::path seats = m_dir / engine::gazetteer_file_name;
        const std::filesystem::path stations = m_dir / engine::fit_stations_file_name;
        m_suggester = engine::altitude_suggester(engine::known_altitudes(
            std::filesystem::exists(seats) ? engine::read_gazetteer(seats) : engine::gazetteer{}, m_dir,
            std::filesystem::exists(stations) ? engine::read_fit_stations(stations)
                                              : std::vector<engine::fit_station>{}));
    }
    const auto alt = m_suggester->suggest({lon, lat});
    if (!alt) return std::nullopt;
    return std::round(*alt); // whole metres, as the window's box takes it
}

resolved_place place_resolver::resolve(const input_place& p)
{
    resolved_place r;
    if (!p.problem.empty()) {
        r.problem = p.problem;
        return r;
    }
    const engine::geo_point place{p.lon, p.lat};
    // A longitude typed without its minus sign: the place would be in the Northeast with it.
    if (p.lon > 0) {
        const engine::state_outline* west = engine::state_of_place(m_map, -p.lon, p.lat);
        if (west && west->area > 0) {
            r.problem = "longitude positiva: faltou o sinal? (" + engine::format_shortest(-p.lon) + " fica em " +
                        west->abbreviation + ")";
            return r;
        }
    }
    // The state that holds the place; else an area's state whose (simplified) outline passes within
    // the tolerance, said in the warning; else the neighbouring state that holds it.
    const engine::state_outline* state = m_map.state_at(place);
    std::string near_outline;
    if (!state || state->area == 0) {
        if (const engine::state_outline* near = m_map.area_state_near(place, engine::state_tolerance_km)) {
            near_outline = "fora do contorno de " + near->abbreviation + ", a " +
                           kilometres(m_map.distance_to_edge_km(place, *near)) + " km (dentro da tolerância de " +
                           std::to_string(static_cast<int>(engine::state_tolerance_km)) + " km): estimado como " +
                           near->abbreviation;
            state = near;
        }
    }
    r.area = m_area != 0 ? m_area : auto_area(state);
    if (r.area == 0) {
        r.problem = outside_states_text(p.lon, p.lat);
        return r;
    }
    r.uf = state ? std::string_view(state->abbreviation) : std::string_view{};
    if (p.alt_given) {
        r.alt = p.alt;
    } else if (const auto suggested = suggest_altitude(p.lon, p.lat)) {
        r.alt = *suggested;
        r.alt_suggested = true;
    } else {
        r.problem = "falta a altitude, e não há altitudes conhecidas de onde sugerir uma";
        r.area = 0;
        return r;
    }
    add_reason(r.warning, engine::estimate_warning(r.area, state, true, p.lon, p.lat, r.alt));
    add_reason(r.warning, near_outline);
    return r;
}

} // namespace cli
