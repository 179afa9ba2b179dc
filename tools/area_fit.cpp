// area_fit.cpp: the fit of one area and temperature kind over the twelve months.
#include "tools/area_fit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/model/coefficients.h"
#include "tools/geo.h"
#include "tools/tool_error.h"

namespace data_tools {

// A station below 0 matches no sample index here, so every sample is kept; without_station(input,
// -1) relies on this to build the fold with nothing set aside. A station of 0 or more loses all of
// its samples in this one month's list.
std::vector<sample> without(const std::vector<sample>& samples, int station)
{
    if (station < 0) return samples;
    std::vector<sample> kept;
    kept.reserve(samples.size());
    for (const sample& s : samples)
        if (s.station != station) kept.push_back(s);
    return kept;
}

// Builds a coefficient table that is filled only for this kind and month, from
// c[1]..c[model_terms] (c[0] is not copied). The value then comes from the program's own
// evaluation, so fitted and shipped surfaces are evaluated alike.
double estimate(const raw_coefficients& c, int kind, int month, const position& p)
{
    engine::coef_table table;
    for (int k = 1; k <= model_terms; ++k) table.at(kind, k, month) = c[static_cast<std::size_t>(k)];
    return engine::evaluate_model(table, kind, month, p.lon, p.lat, p.alt);
}

namespace {

// Returns 1 - SSE/SST about the samples' mean, or 0 when the values do not vary. Example: observed
// 10 and 12 with estimates 10.5 and 11.5 give a mean of 11, SST 2, SSE 0.5 and an R² of 0.75.
double r_squared(const std::vector<sample>& samples, const raw_coefficients& c, int kind, int month)
{
    double mean = 0;
    for (const sample& s : samples) mean += s.value;
    mean /= static_cast<double>(samples.size());
    double residual = 0, total = 0;
    for (const sample& s : samples) {
        const double e = estimate(c, kind, month, s.place) - s.value;
        residual += e * e;
        total += (s.value - mean) * (s.value - mean);
    }
    return total > 0 ? 1 - residual / total : 0;
}

} // namespace

// Runs in two passes. The first picks each month's samples and collects their codes in a map.
// Station indices are only assigned once every month has been seen, so a code keeps one index
// across all months.
area_kind_input gather_samples(int area, int kind, const std::array<std::vector<observation>, months + 1>& observations,
                               double neighbour_radius_km, std::vector<position> check_places)
{
    area_kind_input input;
    input.area = area;
    input.kind = kind;
    input.check_places = std::move(check_places);
    std::array<std::vector<const observation*>, months + 1> chosen;
    std::map<std::string, int> index; // by code, so station indices follow the codes
    for (int month = 1; month <= months; ++month) {
        const auto& obs = observations[static_cast<std::size_t>(month)];
        std::vector<position> own;
        for (const observation& o : obs)
            if (o.area == area) own.push_back(o.place);
        for (const observation& o : obs) {
            // A station of another area counts as a neighbour only if it lies within the radius of
            // an own station observed in that same month.
            const bool near = o.area == area || std::any_of(own.begin(), own.end(), [&](const position& p) {
                                  return distance_km(p, o.place) <= neighbour_radius_km;
                              });
            if (!near) continue;
            chosen[static_cast<std::size_t>(month)].push_back(&o);
            // emplace leaves an existing code untouched, and the 0 is replaced below.
            index.emplace(o.code, 0);
        }
    }
    // The map iterates in code order, so codes "A2" and "B1" get indices 0 and 1.
    for (auto& [code, i] : index) {
        i = static_cast<int>(input.stations.size());
        input.stations.push_back(code);
    }
    std::vector<position> own_places;
    for (int month = 1; month <= months; ++month) {
        const auto m = static_cast<std::size_t>(month);
        for (const observation* o : chosen[m]) {
            const bool in_area = o->area == area;
            input.month[m].push_back({index.at(o->code), o->place, o->value, in_area});
            // The scaling comes from the area's own places only, gathered over all months with
            // repeats.
            if (in_area) own_places.push_back(o->place);
        }
        for (const observation& o : observations[m]) {
            const auto found = index.find(o.code);
            // Region samples of chosen stations share their index, so without() also drops the
            // set-aside station from the regional lapse fit.
            input.region[m].push_back({found == index.end() ? -1 : found->second, o.place, o.value, false});
        }
    }
    input.scale = scaling_of(own_places);
    return input;
}

std::optional<double> regional_lapse(const std::vector<sample>& region)
{
    std::vector<position> places;
    for (const sample& s : region) places.push_back(s.place);
    // c4 of the regional_terms surface is its altitude coefficient. It is empty whenever
    // fit_surface returns nothing.
    const auto c = fit_surface(region, {regional_terms, 0}, scaling_of(places));
    if (!c) return std::nullopt;
    return (*c)[4];
}

bool plausible_lapse(const raw_coefficients& c, const std::vector<position>& places)
{
    // This is true for an empty list. The lapse is tested at each place because terms such as
    // lon·alt make it vary.
    return std::all_of(places.begin(), places.end(), [&](const position& p) {
        const double lapse = lapse_rate(c, p);
        return lapse >= steepest_lapse && lapse <= gentlest_lapse;
    });
}

std::optional<surface_with_term> fit_surface_with_plausible_lapse(const std::vector<sample>& samples,
                                                                  const surface_form& form, const scaling& scale,
                                                                  double lapse, const std::vector<double>& extra,
                                                                  const std::vector<position>& places, bool* held)
{
    // Reset first, so every return path that does not hold the lapse reports false.
    if (held) *held = false;
    // c4 alone: the lapse rate is the same everywhere.
    constexpr term_set altitude = 1U << 3;
    constexpr term_set varying_lapse = (1U << 6) | (1U << 8) | (1U << 9); // alt², lon·alt, lat·alt
    const auto free = fit_surface_with(samples, form, scale, lapse, extra);
    if (!free || places.empty() || plausible_lapse(free->surface, places)) return free;
    // A given or varying lapse cannot be clamped to a single c4, so an implausible fit gives none.
    if (form.given_lapse || (form.terms & varying_lapse)) return std::nullopt;
    // The squared error is convex in c4 once the other terms are fitted to each c4, so over the
    // bound it is least at the end the free c4 lies beyond.
    surface_form bound = form;
    // Dropping c4 from the fitted terms and marking the lapse as given fixes c4 at the clamped
    // value. For example, a free c4 of -0.012 is refitted with c4 = -0.010.
    bound.terms = static_cast<term_set>(form.terms & ~altitude);
    bound.given_lapse = true;
    if (held) *held = true;
    return fit_surface_with(samples, bound, scale, std::clamp(free->surface[4], steepest_lapse, gentlest_lapse), extra);
}

double root_mean_square(const std::vector<double>& errors)
{
    double sum = 0;
    for (const double e : errors) sum += e * e;
    // Errors 3 and -4 give sqrt(25/2), about 3.54.
    return errors.empty() ? 0 : std::sqrt(sum / static_cast<double>(errors.size()));
}

double mean_of(const std::vector<double>& errors)
{
    double sum = 0;
    for (const double e : errors) sum += e;
    return errors.empty() ? 0 : sum / static_cast<double>(errors.size());
}

double median_of_months(std::vector<double> figures)
{
    std::sort(figures.begin(), figures.end());
    // Needs at least twelve figures. After sorting, indices 5 and 6 are the middle pair, so
    // figures 1..12 give 6.5.
    return (figures[months / 2 - 1] + figures[months / 2]) / 2;
}

double month_fit::cv_rmse() const
{
    return root_mean_square(cv_errors);
}

double month_fit::cv_bias() const
{
    return mean_of(cv_errors);
}

namespace {

// The samples of every month and the regional lapse rates with one station set aside.
struct fold
{
    std::array<std::vector<sample>, months + 1> month;
    // Empty for a month whose regional surface could not be determined.
    std::array<std::optional<double>, months + 1> lapse;
};

fold without_station(const area_kind_input& input, int left_out)
{
    fold f;
    for (int month = 1; month <= months; ++month) {
        const auto m = static_cast<std::size_t>(month);
        f.month[m] = without(input.month[m], left_out);
        // The regional lapse is refitted for each fold, so the left-out station influences nothing
        // in it.
        f.lapse[m] = regional_lapse(without(input.region[m], left_out));
    }
    return f;
}

// The form's surface of one month of the fold, if it can be fitted.
std::optional<raw_coefficients> fit_month(const fold& f, int month, const surface_form& form, const scaling& scale)
{
    const auto m = static_cast<std::size_t>(month);
    // A given-lapse form cannot be fitted without that month's regional lapse. The 0 passed
    // otherwise reaches only forms that do not take a given lapse.
    if (form.given_lapse && !f.lapse[m]) return std::nullopt;
    return fit_surface(f.month[m], form, scale, f.lapse[m].value_or(0));
}

// Each candidate's score is its leave-one-out SSE summed over the twelve months. A candidate is
// dropped if any month fails to fit or, when there are check places, if its fit to the fold's full
// samples has an implausible lapse. best_sse is read only after best has been set.
surface_form best_form(const area_kind_input& input, const fold& f, const std::vector<surface_form>& candidates)
{
    const surface_form* best = nullptr;
    double best_sse = 0;
    for (const surface_form& form : candidates) {
        double sse = 0;
        bool ok = true;
        for (int month = 1; month <= months && ok; ++month) {
            const auto m = static_cast<std::size_t>(month);
            if (form.given_lapse && !f.lapse[m]) {
                ok = false;
                break;
            }
            const auto e = leave_one_out_sse(f.month[m], form, input.scale, f.lapse[m].value_or(0));
            ok = e.has_value();
            if (!ok) break;
            sse += *e;
            if (!input.check_places.empty()) {
                const auto c = fit_month(f, month, form, input.scale);
                ok = c && plausible_lapse(*c, input.check_places);
            }
        }
        if (!ok) continue;
        // The comparison is strict, so the order of the candidates decides ties.
        if (!best || sse < best_sse) { // ties go to the earlier candidate
            best = &form;
            best_sse = sse;
        }
    }
    if (!best)
        throw tool_error("area " + std::to_string(input.area) + ", kind " + std::to_string(input.kind) +
                         ": no surface can be fitted with a plausible lapse rate");
    return *best;
}

} // namespace

surface_form select_form(const area_kind_input& input, const std::vector<surface_form>& candidates, int left_out)
{
    return best_form(input, without_station(input, left_out), candidates);
}

area_kind_fit fit_area_kind(const area_kind_input& input, const std::vector<surface_form>& candidates)
{
    area_kind_fit result;
    const fold all = without_station(input, -1);
    result.form = best_form(input, all, candidates);
    result.lapse = all.lapse;
    for (int month = 1; month <= months; ++month) {
        const auto& samples = input.month[static_cast<std::size_t>(month)];
        month_fit& out = result.month[static_cast<std::size_t>(month)];
        const auto c = fit_month(all, month, result.form, input.scale);
        if (!c) throw tool_error("area " + std::to_string(input.area) + ": surface cannot be fitted");
        out.coefficients = *c;
        out.r_squared = r_squared(samples, *c, input.kind, month);
        // The conditional picks which counter to increment. Samples are counted per month, so a
        // station appears in each month it has a sample.
        for (const sample& s : samples) ++(s.scored ? out.area_stations : out.neighbour_stations);
    }

    // Nested cross-validation: the whole procedure, choice of form and regional lapse included,
    // without the station.
    for (int station = 0; station < static_cast<int>(input.stations.size()); ++station) {
        // Only stations scored in some month get a fold. Neighbours shape the fits but are never
        // scored, and the folds come out in station order.
        bool scored = false;
        for (int month = 1; month <= months && !scored; ++month)
            for (const sample& s : input.month[static_cast<std::size_t>(month)])
                if (s.station == station && s.scored) scored = true;
        if (!scored) continue;
        const fold rest = without_station(input, station);
        cv_fold& kept = result.folds.emplace_back();
        kept.station = station;
        // The form is chosen again without the station, so the choice of terms is itself
        // cross-validated.
        kept.form = best_form(input, rest, candidates);
        kept.lapse = rest.lapse;
        for (int month = 1; month <= months; ++month) {
            const auto& samples = input.month[static_cast<std::size_t>(month)];
            const auto c = fit_month(rest, month, kept.form, input.scale);
            if (!c) throw tool_error("area " + std::to_string(input.area) + ": surface cannot be fitted");
            kept.coefficients[static_cast<std::size_t>(month)] = *c;
            const auto at =
                std::find_if(samples.begin(), samples.end(), [&](const sample& s) { return s.station == station; });
            // In a month where the station has no sample, the fold still keeps that month's
            // coefficients but records no error.
            if (at == samples.end()) continue;
            month_fit& out = result.month[static_cast<std::size_t>(month)];
            // The error is estimate minus observed, so a positive cv_bias means the surface reads
            // too warm.
            out.cv_errors.push_back(estimate(*c, input.kind, month, at->place) - at->value);
            out.cv_stations.push_back(station);
        }
    }
    return result;
}

} // namespace data_tools
