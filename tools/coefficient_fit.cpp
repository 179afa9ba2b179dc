// coefficient_fit.cpp: the coefficient sets of the three areas, fitted to the station normals.
#include "tools/coefficient_fit.h"

#include <algorithm>

namespace data_tools {

namespace {

// Plain forms have no penalty and no given lapse.
std::vector<surface_form> plain(const std::vector<term_set>& sets)
{
    std::vector<surface_form> forms;
    for (const term_set terms : sets) forms.push_back({terms, 0, false});
    return forms;
}

// The area's own altitude terms, or the regional lapse rate with longitude and latitude terms.
std::vector<surface_form> own_or_regional_lapse()
{
    // Own-altitude forms come first. Because best_form breaks ties in favour of earlier
    // candidates, they win over regional-lapse forms that score the same.
    std::vector<surface_form> forms = plain(linear_altitude_term_sets());
    for (const term_set terms : horizontal_term_sets()) forms.push_back({terms, 0, true});
    return forms;
}

} // namespace

normals_source read_normals_source(const std::filesystem::path& folder)
{
    normals_source source;
    source.rows = read_normal_rows(folder / "ne_station_normals_long.csv");
    source.recent = read_recent_positions(folder / "ne_inmet_conventional_station_index.csv");
    // Offsets are derived from the rows just read, so the rows must be read first.
    source.offsets = compute_offsets(source.rows);
    return source;
}

fit_settings shipped_settings()
{
    fit_settings s;
    s.label = "shipped: 1991-2020 base, terms and lapse rate chosen, plausible lapse, neighbours within 150 km";
    s.neighbour_radius_km = 150;
    s.candidates = own_or_regional_lapse();
    return s;
}

std::vector<fit_settings> alternative_settings()
{
    std::vector<fit_settings> list;

    fit_settings as_found;
    as_found.label = "all ten terms, periods as found (no offsets, each list's own coordinates), own stations only";
    as_found.how = {false, false, false};
    as_found.candidates = {{all_terms, 0, false}};
    as_found.check_lapse = false;
    list.push_back(as_found);

    fit_settings full = as_found;
    full.label = "all ten terms, 1991-2020 base, own stations only";
    // The copy keeps as_found's single all-terms candidate and unchecked lapse, and resets only
    // how to the default harmonising.
    full.how = harmonising{};
    list.push_back(full);

    fit_settings own = shipped_settings();
    own.label = "as shipped, own stations only";
    own.neighbour_radius_km = 0;
    list.push_back(own);

    for (const double radius : {100.0, 200.0}) {
        fit_settings near = shipped_settings();
        near.label = "as shipped, neighbours within " + std::to_string(static_cast<int>(radius)) + " km";
        near.neighbour_radius_km = radius;
        list.push_back(near);
    }

    fit_settings unchecked = shipped_settings();
    unchecked.label = "as shipped, lapse rate not checked";
    unchecked.check_lapse = false;
    list.push_back(unchecked);

    // Copies of unchecked keep the shipped 150 km radius with the lapse check off.
    fit_settings any_terms = unchecked;
    any_terms.label = "terms chosen among all 95 hierarchical sets (alt² allowed), lapse rate not checked";
    any_terms.candidates = plain(hierarchical_term_sets());
    list.push_back(any_terms);

    fit_settings ridge = unchecked;
    ridge.label = "all ten terms with a ridge penalty chosen from 0.01 to 30, lapse rate not checked";
    ridge.candidates.clear();
    // Penalties step by about a factor of three from 0.01 to 30, all on the full ten-term form.
    for (const double penalty : {0.01, 0.03, 0.1, 0.3, 1.0, 3.0, 10.0, 30.0})
        ridge.candidates.push_back({all_terms, penalty, false});
    list.push_back(ridge);
    return list;
}

// For each kind, the observations of each month are selected once and shared by all three areas.
// When check_lapse is off, an empty check list is passed, which turns off the lapse test in
// best_form.
all_area_fits fit_all_areas(const normals_source& source, const fit_settings& settings, const area_places& check_places)
{
    all_area_fits fits;
    for (int kind = 1; kind <= kinds; ++kind) {
        std::array<std::vector<observation>, months + 1> observations;
        for (int month = 1; month <= months; ++month)
            observations[static_cast<std::size_t>(month)] =
                select_observations(source.rows, source.offsets, source.recent, kind, month, settings.how);
        for (int area = 1; area <= areas; ++area) {
            area_fits& out = fits[static_cast<std::size_t>(area)];
            const auto k = static_cast<std::size_t>(kind);
            out.input[k] = gather_samples(area, kind, observations, settings.neighbour_radius_km,
                                          settings.check_lapse ? check_places[static_cast<std::size_t>(area)]
                                                               : std::vector<position>{});
            out.kind[k] = fit_area_kind(out.input[k], settings.candidates);
        }
    }
    return fits;
}

double median_cv_rmse(const area_kind_fit& fit)
{
    std::vector<double> rmse;
    // This is the median over months of the cross-validated RMSE, each month's RMSE taken over its
    // scored stations.
    for (int month = 1; month <= months; ++month) rmse.push_back(fit.month[static_cast<std::size_t>(month)].cv_rmse());
    return median_of_months(rmse);
}

} // namespace data_tools
