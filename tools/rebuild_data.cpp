// rebuild_data.cpp: every data file shipped beside the program, made from the sources in one go.
#include "tools/rebuild_data.h"

#include <string>

#include "engine/core/app_state.h"
#include "engine/geography/gazetteer.h"
#include "engine/geography/state_map.h"
#include "engine/model/altitude_suggestion.h"
#include "engine/model/fit_quality.h"
#include "engine/refined/residual_model.h"
#include "engine/text/errors.h"
#include "tools/accuracy_report.h"
#include "tools/anomaly_series.h"
#include "tools/coast_lines.h"
#include "tools/coefficient_files.h"
#include "tools/coefficient_fit.h"
#include "tools/number_text.h"
#include "tools/output_file.h"
#include "tools/place_files.h"
#include "tools/residual_fit.h"
#include "tools/state_outline_file.h"
#include "tools/station_lists.h"
#include "tools/tool_error.h"

namespace data_tools {

namespace {

// area_table is indexed directly by the area number, 1 to 3.
std::string area_code(int area)
{
    return std::string(engine::area_table[static_cast<std::size_t>(area)].code);
}

std::string temperature_kind_suffix(int kind)
{
    return std::string(engine::temperature_kinds[static_cast<std::size_t>(kind)].file_suffix);
}

// Writes one coefficient file per area and kind, named by the area's code plus the kind's suffix.
// Each file is logged with its terms and median cross-validated RMSE.
void write_coefficients(const std::filesystem::path& output, const all_area_fits& fits, std::ostream& log)
{
    for (int area = 1; area <= areas; ++area) {
        for (int kind = 1; kind <= kinds; ++kind) {
            const area_kind_fit& fit = fits[static_cast<std::size_t>(area)].kind[static_cast<std::size_t>(kind)];
            const std::string name = area_code(area) + temperature_kind_suffix(kind);
            write_output_file(output / name, coefficient_file_text(fit));
            log << name << ": terms " << term_names(fit.form.terms) << (fit.form.given_lapse ? ", regional lapse" : "")
                << "; median cross-validated RMSE " << fixed_text(median_cv_rmse(fit), 2) << " °C\n";
        }
    }
}

// Every place a surface of the area was fitted to, any kind and month.
std::vector<position> fitted_places(const area_fits& fits)
{
    // Duplicates are kept: a station sampled for several kinds or months contributes one entry per
    // sample.
    std::vector<position> places;
    for (int kind = 1; kind <= kinds; ++kind)
        for (int month = 1; month <= months; ++month)
            for (const sample& s : fits.input[static_cast<std::size_t>(kind)].month[static_cast<std::size_t>(month)])
                places.push_back(s.place);
    return places;
}

// The gazetteer, the fitting stations and the errors the place window shows. The altitude
// suggestion is measured as the program makes it, over the files it reads.
void write_place_files(const std::filesystem::path& sources, const std::filesystem::path& output,
                       const normals_source& normals, const all_area_fits& fits, const all_residual_fits& refined,
                       std::ostream& log)
{
    // Both files are written before the suggester runs because it reads them back from output. The
    // measured error is therefore that of exactly what the program will load.
    write_output_file(output / engine::gazetteer_file_name, gazetteer_file_text(sources / municipalities));
    write_output_file(output / engine::fit_stations_file_name, fit_stations_file_text(normals, fits));
    engine::altitude_error altitude;
    try {
        const auto seats = engine::read_gazetteer(output / engine::gazetteer_file_name);
        const auto stations = engine::read_fit_stations(output / engine::fit_stations_file_name);
        log << engine::gazetteer_file_name << ": " << seats.places().size() << " municipal seats\n"
            << engine::fit_stations_file_name << ": " << stations.size() << " fitting stations of the three areas\n";
        const engine::altitude_suggester suggester(engine::known_altitudes(seats, output, stations));
        altitude = engine::summarise_errors(suggester.leave_one_out_errors());
    } catch (const engine::data_error& e) {
        throw tool_error(e.what());
    }
    // Written only after the altitude error has been measured, because the accuracy file includes
    // it.
    write_output_file(output / engine::accuracy_file_name, accuracy_file_text(fits, altitude, refined));
    log << engine::accuracy_file_name << ": cross-validated errors; altitude suggestion off by "
        << fixed_text(altitude.median, 1) << " m (median), " << fixed_text(altitude.p90, 1)
        << " m (90th percentile) over " << altitude.points << " known altitudes\n";
}

} // namespace

void rebuild_data(const std::filesystem::path& sources, const std::filesystem::path& output, std::ostream& log)
{
    // The output folder must already exist; nothing here creates it.
    if (!std::filesystem::is_directory(output)) throw tool_error(output.string() + ": no such folder");

    const normals_source normals = read_normals_source(sources / normals_folder);
    const std::vector<rain_gauge> gauges = read_rain_gauges(sources / rain_gauge_inventory);
    // Every gauge of an area may be estimated, so the lapse rate must be plausible at each.
    area_places gauge_places;
    // area_of_state gives 0 for gauges outside the three areas, so those gauges collect in the
    // unused element 0.
    for (const rain_gauge& g : gauges) gauge_places[static_cast<std::size_t>(area_of_state(g.uf))].push_back(g.place);

    const fit_settings shipped = shipped_settings();
    // These shipped fits feed every later step: the coefficient files, the refined fit, the
    // report, the station lists and the place files.
    const all_area_fits fits = fit_all_areas(normals, shipped, gauge_places);
    write_coefficients(output, fits, log);

    // The refined estimate's coast term measures the distance to the coast of the outlines the
    // program reads, so they are written first.
    write_output_file(output / engine::state_outline_file_name, state_outline_file_text(sources / state_outlines));
    log << engine::state_outline_file_name << ": state outlines\n";
    std::vector<std::vector<engine::geo_point>> coast;
    try {
        // The coast comes from the outline file read back from output, keeping its sea-facing
        // lines simplified to coast_tolerance_km.
        coast = simplified_lines(sea_facing_lines(engine::read_state_map(output / engine::state_outline_file_name)),
                                 coast_tolerance_km);
    } catch (const engine::data_error& e) {
        throw tool_error(e.what());
    }
    // The refined fit depends on both the surface fits and the coast, so it must follow both.
    const all_residual_fits refined = fit_all_residuals(fits, coast);
    write_output_file(output / engine::residual_model_file_name, residual_model_file_text(refined, coast));
    log << engine::residual_model_file_name << ": " << coast.size() << " coast lines, "
        << fixed_text(lines_length_km(coast), 0) << " km; median cross-validated RMSE surface -> refined:";
    for (int area = 1; area <= areas; ++area)
        for (int kind = 1; kind <= kinds; ++kind) {
            const auto a = static_cast<std::size_t>(area), k = static_cast<std::size_t>(kind);
            // Kind 1 starts a new indented line for each area, and later kinds follow on it after
            // commas.
            log << (kind == 1 ? "\n  " : ", ") << area_code(area) << temperature_kind_suffix(kind) << ' '
                << fixed_text(median_cv_rmse(fits[a].kind[k]), 2) << " -> "
                << fixed_text(median_refined_rmse(refined[a][k]), 2) << " °C ("
                << fixed_text(100 * overall_coverage(refined[a][k]), 0) << " % within ± 1 SE)";
        }
    log << "\n";

    std::vector<setting_summary> alternatives;
    // Each alternative refits every area with the same normals and gauge places, but only its
    // summary is kept.
    for (const fit_settings& settings : alternative_settings())
        alternatives.push_back(summarise(settings.label, fit_all_areas(normals, settings, gauge_places)));
    write_output_file(output / "ACCURACY.md", accuracy_report_text(normals, shipped, fits, alternatives, refined));
    log << "ACCURACY.md: " << alternatives.size() << " alternative settings measured\n";

    for (int area = 1; area <= areas; ++area) {
        // Each area's rain-gauge list is drawn from the gauges using the places its surfaces were
        // fitted to and station_reach_km.
        const auto list =
            area_station_list(gauges, area, fitted_places(fits[static_cast<std::size_t>(area)]), station_reach_km);
        const std::string name(engine::area_table[static_cast<std::size_t>(area)].station_file);
        write_output_file(output / name, station_file_text(list));
        log << name << ": " << list.size() << " rain gauges\n";
    }

    // The same read, recentre and format steps as make_anomaly_series, applied to the sources'
    // index file.
    const auto rows = recentred_series(read_psl_index(sources / tsa_index));
    write_output_file(output / engine::anomaly_file_name, anomaly_file_text(rows));
    log << engine::anomaly_file_name << ": " << rows.size() << " months, " << rows.front().year << "-"
        << rows.front().month << " to " << rows.back().year << "-" << rows.back().month << "\n";

    // Runs last because the accuracy file needs the refined fits and the altitude error measured
    // over the written gazetteer and fit-station files.
    write_place_files(sources, output, normals, fits, refined, log);
}

} // namespace data_tools
