// residual_fit.cpp: the residual model of one area and kind and its nested cross-validation.
#include "tools/residual_fit.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <numbers>

#include <Eigen/Cholesky>
#include <Eigen/Core>

#include "engine/geography/coast_distance.h"
#include "engine/model/coefficients.h"
#include "engine/refined/refined_estimate.h"
#include "tools/number_text.h"
#include "tools/tool_error.h"

namespace data_tools {

namespace {

constexpr double missing = std::numeric_limits<double>::quiet_NaN();
constexpr double impossible = -std::numeric_limits<double>::infinity();

// The covariances tried: ranges from shortest_range_km up to longest_range_km, nugget shares
// whose logit runs from lowest_logit (2 %) to highest_logit (95 %).
constexpr double shortest_range_km = 10;
constexpr double lowest_logit = -4;
constexpr double highest_logit = 3;

// The engine's evaluation of a surface (the same bits as engine::evaluate_model).
double surface_at(const raw_coefficients& c, const position& p)
{
    engine::coefficient_row row{};
    for (std::size_t k = 1; k <= model_terms; ++k) row[k] = c[k];
    return engine::evaluate_row(row, p.lon, p.lat, p.alt);
}

engine::geo_point point_of(const position& p)
{
    return {p.lon, p.lat};
}

// Months whose stations are the same.
struct month_group
{
    std::vector<std::size_t> members; ///< indices into the training set's stations
    std::vector<int> months;
};

// One coast scale's drift over a training set, and what it leaves of the residuals.
struct drift_fit
{
    double scale_km = 0; ///< 0: no drift
    bool usable = true;  ///< false when the surface and the coast term cannot be fitted together
    std::array<raw_coefficients, months + 1> surface{}; ///< the surface's change by month
    std::array<double, months + 1> coast{};             ///< the coast term's coefficient by month
    std::array<bool, months + 1> held{};                ///< months whose lapse rate is held at the bound
    std::vector<std::array<double, months + 1>> left;   ///< residual − drift; NaN where absent
    /// refit[i][m]: with station i's surface (and drift) of month m refitted without it, normal −
    /// that fit at every station (NaN where absent); empty when i is not scored, has no normal in
    /// m, or the fit cannot be made.
    std::vector<std::array<std::vector<double>, months + 1>> refit;
    std::array<double, months + 1> error{}; ///< the refitted fits' RMSE at the scored stations
    std::vector<std::vector<double>> trend; ///< per station, the values of the terms the fit estimates

    /// Fills error from refit.
    void measure();
};

void drift_fit::measure()
{
    for (std::size_t m = 1; m <= months; ++m) {
        double squares = 0;
        int count = 0;
        for (std::size_t i = 0; i < refit.size(); ++i)
            if (!refit[i][m].empty()) {
                squares += refit[i][m][i] * refit[i][m][i];
                ++count;
            }
        error[m] = count > 0 ? std::sqrt(squares / count) : 0;
    }
}

// The stations of one fit, their residuals and what each coast scale's drift leaves of them.
struct training_set
{
    std::vector<int> station; ///< the input's station index
    std::vector<position> place;
    std::vector<bool> scored;
    std::vector<std::array<double, months + 1>> residual; ///< normal − surface; NaN where absent
    std::vector<double> coast_km;                         ///< up to the longest coast term's reach
    Eigen::MatrixXd km;                                   ///< chord distances between the stations
    std::vector<month_group> groups;
    std::vector<drift_fit> drifts;                  ///< one per coast scale
    std::array<double, months + 1> surface_error{}; ///< the surface alone's leave-one-out RMSE at the scored stations
};

// The surfaces of a fit: the shipped one (left_out −1) or a fold's.
struct fit_surfaces
{
    int left_out = -1;
    const std::array<raw_coefficients, months + 1>* coefficients = nullptr;
    surface_form form;
    const std::array<std::optional<double>, months + 1>* lapse = nullptr;
};

raw_coefficients difference(const raw_coefficients& a, const raw_coefficients& b)
{
    raw_coefficients d{};
    for (std::size_t k = 1; k <= model_terms; ++k) d[k] = a[k] - b[k];
    return d;
}

drift_fit make_drift(const area_kind_input& input, const fit_surfaces& fit, const training_set& t,
                     const std::map<int, std::size_t>& index, double scale_km)
{
    drift_fit d;
    d.scale_km = scale_km;
    const std::size_t n = t.station.size();
    d.left.assign(n, {});
    for (auto& r : d.left) r.fill(missing);
    d.refit.resize(n);
    for (int month = 1; month <= months; ++month) {
        const auto m = static_cast<std::size_t>(month);
        const std::vector<sample> samples = without(input.month[m], fit.left_out);
        const double lapse = (*fit.lapse)[m].value_or(0);
        const auto term_of = [&](const std::vector<sample>& list) {
            std::vector<double> terms;
            for (const sample& s : list)
                terms.push_back(scale_km > 0 ? engine::coast_term(t.coast_km[index.at(s.station)], scale_km) : 0);
            return terms;
        };
        // The fit of samples: the surface alone, or together with the coast term. The surface
        // with its drift is what the refined estimate gives near the stations, so its lapse rate
        // is held within the bound the surfaces' is.
        const auto fit_of = [&](const std::vector<sample>& list,
                                bool* held = nullptr) -> std::optional<surface_with_term> {
            if (scale_km == 0) {
                const auto c = fit_surface(list, fit.form, input.scale, lapse);
                if (!c) return std::nullopt;
                return surface_with_term{*c, 0};
            }
            return fit_surface_with_plausible_lapse(list, fit.form, input.scale, lapse, term_of(list),
                                                    input.check_places, held);
        };
        if (scale_km > 0) {
            const auto joint = fit_of(samples, &d.held[m]);
            if (!joint) {
                d.usable = false;
                return d;
            }
            d.surface[m] = difference(joint->surface, (*fit.coefficients)[m]);
            d.coast[m] = joint->coefficient;
        }
        const std::vector<double> terms = term_of(samples);
        for (std::size_t j = 0; j < samples.size(); ++j) {
            const std::size_t i = index.at(samples[j].station);
            if (d.trend.empty()) d.trend.resize(n);
            if (d.trend[i].empty()) {
                d.trend[i] = fitted_term_values(samples[j].place, fit.form, input.scale);
                if (scale_km > 0) d.trend[i].push_back(terms[j]);
            }
            d.left[i][m] = t.residual[i][m] - (surface_at(d.surface[m], samples[j].place) + d.coast[m] * terms[j]);
        }
        // Each scored station's fit without it, the form kept, for the leave-one-out test.
        for (const sample& s : samples) {
            if (!s.scored) continue;
            const auto c = fit_of(without(samples, s.station));
            if (!c) {
                // A coast term that cannot be refitted without every station is not compared:
                // the stations it misses would count for it.
                if (scale_km > 0) {
                    d.usable = false;
                    return d;
                }
                continue;
            }
            std::vector<double>& r = d.refit[index.at(s.station)][m];
            r.assign(n, missing);
            for (std::size_t j = 0; j < samples.size(); ++j)
                r[index.at(samples[j].station)] =
                    samples[j].value - (surface_at(c->surface, samples[j].place) + c->coefficient * terms[j]);
        }
    }
    return d;
}

training_set make_training(const area_kind_input& input, const fit_surfaces& fit, const engine::coast_distance& coast)
{
    training_set t;
    std::map<int, std::size_t> index;
    for (int month = 1; month <= months; ++month)
        for (const sample& s : input.month[static_cast<std::size_t>(month)])
            if (s.station != fit.left_out) index.emplace(s.station, 0);
    for (auto& [station, i] : index) {
        i = t.station.size();
        t.station.push_back(station);
    }
    const std::size_t n = t.station.size();
    t.place.resize(n);
    t.scored.assign(n, false);
    t.residual.assign(n, {});
    for (auto& r : t.residual) r.fill(missing);
    for (int month = 1; month <= months; ++month) {
        const auto m = static_cast<std::size_t>(month);
        for (const sample& s : input.month[m]) {
            if (s.station == fit.left_out) continue;
            const std::size_t i = index.at(s.station);
            t.place[i] = s.place;
            t.scored[i] = t.scored[i] || s.scored;
            t.residual[i][m] = s.value - surface_at((*fit.coefficients)[m], s.place);
        }
    }
    t.km.resize(static_cast<Eigen::Index>(n), static_cast<Eigen::Index>(n));
    t.coast_km.resize(n);
    for (std::size_t a = 0; a < n; ++a) {
        t.coast_km[a] = coast(point_of(t.place[a]));
        for (std::size_t b = 0; b < n; ++b)
            t.km(static_cast<Eigen::Index>(a), static_cast<Eigen::Index>(b)) =
                engine::chord_km(point_of(t.place[a]), point_of(t.place[b]));
    }
    std::map<std::vector<bool>, std::size_t> group_of;
    for (int month = 1; month <= months; ++month) {
        std::vector<bool> present(n);
        for (std::size_t i = 0; i < n; ++i) present[i] = !std::isnan(t.residual[i][static_cast<std::size_t>(month)]);
        const auto [at, added] = group_of.emplace(present, t.groups.size());
        if (added) {
            month_group& g = t.groups.emplace_back();
            for (std::size_t i = 0; i < n; ++i)
                if (present[i]) g.members.push_back(i);
        }
        t.groups[at->second].months.push_back(month);
    }
    for (const double scale : coast_scales) {
        t.drifts.push_back(make_drift(input, fit, t, index, scale));
        t.drifts.back().measure();
    }
    // The surface's own error within the fit: its leave-one-out error at the scored stations.
    t.surface_error = t.drifts.front().error;
    return t;
}

// A covariance with the drift it is fitted to.
struct residual_choice
{
    engine::residual_covariance covariance;
    const drift_fit* drift = nullptr;
};

Eigen::MatrixXd correlations(const training_set& t, const month_group& g, const engine::residual_covariance& cov)
{
    const auto n = static_cast<Eigen::Index>(g.members.size());
    Eigen::MatrixXd r(n, n);
    for (Eigen::Index a = 0; a < n; ++a) {
        r(a, a) = 1;
        for (Eigen::Index b = 0; b < a; ++b)
            r(a, b) = r(b, a) = cov(t.km(static_cast<Eigen::Index>(g.members[static_cast<std::size_t>(a)]),
                                         static_cast<Eigen::Index>(g.members[static_cast<std::size_t>(b)])));
    }
    return r;
}

Eigen::VectorXd left_of(const drift_fit& drift, const month_group& g, int month)
{
    Eigen::VectorXd v(static_cast<Eigen::Index>(g.members.size()));
    for (std::size_t a = 0; a < g.members.size(); ++a)
        v(static_cast<Eigen::Index>(a)) = drift.left[g.members[a]][static_cast<std::size_t>(month)];
    return v;
}

// The restricted log-likelihood of what the drift leaves of the residuals of every month: the
// likelihood of the residuals' contrasts free of the terms the fit estimated (the surface's and
// the coast term's), so that fitting them to the same stations does not bias the covariance; each
// month's scale at its most likely value. −∞ when the covariance cannot be used.
double log_likelihood(const training_set& t, const residual_choice& choice)
{
    double total = 0;
    for (const month_group& g : t.groups) {
        const std::size_t terms = choice.drift->trend[g.members.front()].size();
        if (g.members.size() < terms + 3) continue;
        const Eigen::LLT<Eigen::MatrixXd> llt(correlations(t, g, choice.covariance));
        if (llt.info() != Eigen::Success) return impossible;
        Eigen::MatrixXd x(static_cast<Eigen::Index>(g.members.size()), static_cast<Eigen::Index>(terms));
        for (std::size_t a = 0; a < g.members.size(); ++a)
            for (std::size_t k = 0; k < terms; ++k)
                x(static_cast<Eigen::Index>(a), static_cast<Eigen::Index>(k)) = choice.drift->trend[g.members[a]][k];
        const Eigen::MatrixXd zx = llt.matrixL().solve(x);
        const Eigen::LLT<Eigen::MatrixXd> information(zx.transpose() * zx);
        if (information.info() != Eigen::Success) return impossible;
        const double log_det = 2 * llt.matrixLLT().diagonal().array().log().sum() +
                               2 * information.matrixLLT().diagonal().array().log().sum();
        const double freedom = static_cast<double>(g.members.size() - terms);
        for (const int month : g.months) {
            const Eigen::VectorXd z = llt.matrixL().solve(left_of(*choice.drift, g, month));
            const double variance = (z - zx * information.solve(zx.transpose() * z)).squaredNorm() / freedom;
            if (!(variance > 0)) return impossible;
            total += -0.5 * freedom * (std::log(2 * std::numbers::pi * variance) + 1) - 0.5 * log_det;
        }
    }
    return total;
}

// The covariance of greatest likelihood for a drift: a grid over family, range (a factor 2 apart)
// and nugget share, then a search around the best point of that family in ever finer steps.
residual_choice most_likely(const training_set& t, const drift_fit& drift)
{
    const double top = std::log2(longest_range_km / shortest_range_km);
    residual_choice best;
    best.drift = &drift;
    double best_ll = impossible;
    double best_range = 0, best_logit = 0; // log2 of range / shortest_range_km, logit of the nugget
    const auto consider = [&](engine::covariance_family family, double log2_range, double logit_nugget) {
        residual_choice c;
        c.drift = &drift;
        c.covariance.family = family;
        c.covariance.range_km = shortest_range_km * std::exp2(log2_range);
        c.covariance.nugget = 1 / (1 + std::exp(-logit_nugget));
        c.covariance.taper_km = residual_taper_km;
        const double ll = log_likelihood(t, c);
        if (!(ll > best_ll)) return false;
        best_ll = ll;
        best = c;
        best_range = log2_range;
        best_logit = logit_nugget;
        return true;
    };
    for (const auto family : {engine::covariance_family::matern32, engine::covariance_family::exponential})
        for (double r = 0; r <= top; ++r)
            for (double k = lowest_logit; k <= highest_logit; ++k) consider(family, r, k);
    if (best_ll == impossible) throw tool_error("no covariance of the residuals can be fitted");
    for (const double step : {0.5, 0.25, 0.125})
        for (bool moved = true; moved;) {
            moved = false;
            const double range = best_range, logit = best_logit;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dk = -1; dk <= 1; ++dk)
                    if ((dr != 0 || dk != 0) &&
                        consider(best.covariance.family, std::clamp(range + dr * step, 0.0, top),
                                 std::clamp(logit + dk * step, lowest_logit, highest_logit)))
                        moved = true;
        }
    return best;
}

// One leave-one-out prediction: the station and refined − normal.
struct loo_item
{
    std::size_t station = 0; ///< index into the training set's stations
    double error = 0;
};

// Each scored station's residual predicted from the others', its surface refitted without it.
std::vector<loo_item> leave_one_out(const training_set& t, const residual_choice& choice)
{
    std::vector<loo_item> items;
    for (const month_group& g : t.groups) {
        if (g.members.size() < 3) continue;
        const auto n = static_cast<Eigen::Index>(g.members.size());
        const Eigen::LLT<Eigen::MatrixXd> llt(correlations(t, g, choice.covariance));
        if (llt.info() != Eigen::Success) continue;
        const Eigen::MatrixXd q = llt.solve(Eigen::MatrixXd::Identity(n, n));
        for (const int month : g.months)
            for (Eigen::Index a = 0; a < n; ++a) {
                const std::vector<double>& r =
                    choice.drift->refit[g.members[static_cast<std::size_t>(a)]][static_cast<std::size_t>(month)];
                if (r.empty()) continue;
                double qr = 0;
                for (Eigen::Index b = 0; b < n; ++b) qr += q(a, b) * r[g.members[static_cast<std::size_t>(b)]];
                items.push_back({g.members[static_cast<std::size_t>(a)], -qr / q(a, a)});
            }
    }
    return items;
}

double squared_error(const std::vector<loo_item>& items)
{
    double sum = 0;
    for (const loo_item& i : items) sum += i.error * i.error;
    return sum;
}

// One left-out error with what the standard error is made of: scale · variance^(calibration / 2).
struct calibration_item
{
    std::size_t fold = 0;
    double error = 0;
    double scale = 0;
    double variance = 1;
};

// The calibration exponent (in hundredths up to engine::max_calibration) whose standard errors
// hold the share of the errors nearest target_coverage, of the items not of fold skip; of several
// equally near, the middle one.
double calibrate(const std::vector<calibration_item>& items, std::size_t skip)
{
    // Each error is within its standard error for every calibration up to a limit of its own.
    std::vector<double> limit;
    for (const calibration_item& i : items) {
        if (i.fold == skip) continue;
        const double ratio = std::abs(i.error) / i.scale;
        if (i.variance >= 1)
            limit.push_back(ratio <= 1 ? std::numeric_limits<double>::infinity() : impossible);
        else
            limit.push_back(ratio == 0 ? std::numeric_limits<double>::infinity()
                                       : 2 * std::log(ratio) / std::log(i.variance));
    }
    if (limit.empty()) return 2;
    std::vector<int> best;
    double best_gap = 2;
    const int last = static_cast<int>(engine::max_calibration * 100);
    for (int step = 0; step <= last; ++step) {
        const double calibration = step / 100.0;
        const auto covered = std::count_if(limit.begin(), limit.end(), [&](double l) { return l >= calibration; });
        const double gap = std::abs(static_cast<double>(covered) / static_cast<double>(limit.size()) - target_coverage);
        if (gap < best_gap - 1e-12) {
            best_gap = gap;
            best.clear();
        }
        if (gap < best_gap + 1e-12) best.push_back(step);
    }
    return best[best.size() / 2] / 100.0;
}

// Squared leave-one-out error summed over the months, by station.
std::vector<double> station_squares(const std::vector<loo_item>& items, std::size_t stations)
{
    std::vector<double> sum(stations, 0);
    for (const loo_item& i : items) sum[i.station] += i.error * i.error;
    return sum;
}

// True when the candidate's leave-one-out squared error, station by station, is below the
// baseline's by more than one standard error of the mean difference: a coast term is taken only
// when it helps clearly, not by the luck of the stations.
bool clearly_better(const std::vector<double>& candidate, const std::vector<double>& baseline,
                    const std::vector<bool>& scored)
{
    std::vector<double> difference;
    for (std::size_t i = 0; i < candidate.size(); ++i)
        if (scored[i]) difference.push_back(candidate[i] - baseline[i]);
    const auto n = static_cast<double>(difference.size());
    if (n < 3) return false;
    double mean = 0;
    for (const double d : difference) mean += d;
    mean /= n;
    double squares = 0;
    for (const double d : difference) squares += (d - mean) * (d - mean);
    const double standard_error = std::sqrt(squares / (n - 1) / n);
    return mean + standard_error < 0;
}

// The whole procedure on a training set but the calibration; surface_error is the surface's own
// error, far from the stations.
engine::residual_kind_model choose_model(const area_kind_input& input, const training_set& t,
                                         const std::array<double, months + 1>& surface_error)
{
    const std::size_t n = t.station.size();
    // The simplest first: no correction at all (the nugget the whole variance), then the
    // covariance of greatest likelihood, then each coast term with its own; each taken only when
    // clearly better than the one before it.
    residual_choice chosen;
    chosen.drift = &t.drifts.front();
    chosen.covariance.nugget = 1;
    chosen.covariance.taper_km = residual_taper_km;
    std::vector<loo_item> chosen_items = leave_one_out(t, chosen);
    double chosen_sse = squared_error(chosen_items);
    for (const drift_fit& drift : t.drifts) {
        if (!drift.usable) continue;
        residual_choice c;
        try {
            c = most_likely(t, drift);
        } catch (const tool_error&) {
            continue;
        }
        std::vector<loo_item> items = leave_one_out(t, c);
        const double sse = squared_error(items);
        if (sse < chosen_sse && clearly_better(station_squares(items, n), station_squares(chosen_items, n), t.scored)) {
            chosen = c;
            chosen_sse = sse;
            chosen_items = std::move(items);
        }
    }
    const bool coast = chosen.drift->scale_km > 0;
    engine::residual_kind_model model;
    model.area = input.area;
    model.kind = input.kind;
    model.covariance = chosen.covariance;
    model.coast_km = chosen.drift->scale_km;
    model.surface_error = surface_error;
    for (int month = 1; month <= months; ++month) {
        const auto m = static_cast<std::size_t>(month);
        // The drift's own leave-one-out error, grown as the surface's grows when its form is
        // chosen anew without each station (surface_error against the form kept).
        model.drift_error[m] =
            coast ? chosen.drift->error[m] * surface_error[m] / t.surface_error[m] : surface_error[m];
        for (std::size_t k = 1; k <= model_terms; ++k) model.drift_surface[m][k] = chosen.drift->surface[m][k];
        model.drift_coast[m] = chosen.drift->coast[m];
    }
    for (std::size_t i = 0; i < n; ++i) {
        engine::residual_station s;
        s.code = input.stations[static_cast<std::size_t>(t.station[i])];
        s.place = point_of(t.place[i]);
        s.alt = t.place[i].alt;
        s.residual = t.residual[i];
        s.residual[0] = missing;
        model.stations.push_back(std::move(s));
    }
    return model;
}

} // namespace

double refined_cv::rmse() const
{
    return root_mean_square(error);
}

double refined_cv::bias() const
{
    return mean_of(error);
}

double refined_cv::coverage() const
{
    int covered = 0;
    for (std::size_t i = 0; i < error.size(); ++i)
        if (std::abs(error[i]) <= standard_error[i]) ++covered;
    return error.empty() ? 0 : static_cast<double>(covered) / static_cast<double>(error.size());
}

namespace {

// The surface's own error by month without station left_out: the RMSE of the other area
// stations' errors in the surface's cross-validation.
std::array<double, months + 1> surface_error_without(const area_kind_fit& fit, int left_out)
{
    std::array<double, months + 1> error{};
    for (std::size_t m = 1; m <= months; ++m) {
        const month_fit& f = fit.month[m];
        double squares = 0;
        int count = 0;
        for (std::size_t i = 0; i < f.cv_errors.size(); ++i)
            if (f.cv_stations[i] != left_out) {
                squares += f.cv_errors[i] * f.cv_errors[i];
                ++count;
            }
        error[m] = count > 0 ? std::sqrt(squares / count) : 0;
    }
    return error;
}

// The refined estimate of a left-out station by the fold's model and its standard error, through
// the program's own code: by month, the estimate's error and the standard error.
struct fold_check
{
    std::array<double, months + 1> error{};
    std::array<double, months + 1> standard_error{};
    std::array<bool, months + 1> present{};
};

fold_check check_fold(const area_kind_input& input, const cv_fold& fold, const engine::residual_kind_model& model,
                      const std::vector<std::vector<engine::geo_point>>& coast,
                      const std::shared_ptr<const engine::coast_distance>& index)
{
    engine::residual_models models;
    models.at(input.area, input.kind) = model;
    models.coast = coast;
    models.coast_index = index;
    const engine::refined_area refined(models, input.area);
    fold_check check;
    const auto k = static_cast<std::size_t>(input.kind);
    for (std::size_t m = 1; m <= months; ++m) {
        const auto& samples = input.month[m];
        const auto at =
            std::find_if(samples.begin(), samples.end(), [&](const sample& s) { return s.station == fold.station; });
        if (at == samples.end() || !at->scored) continue;
        engine::place_estimates values{}, errors{};
        values[k][m] = surface_at(fold.coefficients[m], at->place);
        refined.refine(values, &errors, at->place.lon, at->place.lat, at->place.alt);
        check.error[m] = values[k][m] - at->value;
        check.standard_error[m] = errors[k][m];
        check.present[m] = true;
    }
    return check;
}

} // namespace

residual_kind_fit fit_residual_kind(const area_kind_input& input, const area_kind_fit& fit,
                                    const std::vector<std::vector<engine::geo_point>>& coast)
{
    const auto index = std::make_shared<const engine::coast_distance>(
        coast, engine::coast_term_reach * *std::max_element(coast_scales.begin(), coast_scales.end()));
    const engine::coast_distance& distance = *index;
    residual_kind_fit result;

    std::array<raw_coefficients, months + 1> shipped{};
    for (std::size_t m = 1; m <= months; ++m) shipped[m] = fit.month[m].coefficients;
    const training_set all = make_training(input, {-1, &shipped, fit.form, &fit.lapse}, distance);
    result.model = choose_model(input, all, surface_error_without(fit, -1));
    for (const drift_fit& drift : all.drifts)
        if (result.model.coast_km > 0 && drift.scale_km == result.model.coast_km) result.lapse_held = drift.held;

    // Each area station left out of everything: its surfaces (the fold's), the residuals, the
    // covariance and the coast term; the fold's model then estimates it.
    std::vector<engine::residual_kind_model> models;
    std::vector<calibration_item> items;
    for (std::size_t f = 0; f < fit.folds.size(); ++f) {
        const cv_fold& fold = fit.folds[f];
        const training_set rest =
            make_training(input, {fold.station, &fold.coefficients, fold.form, &fold.lapse}, distance);
        engine::residual_kind_model& model =
            models.emplace_back(choose_model(input, rest, surface_error_without(fit, fold.station)));
        ++result.folds;
        if (model.coast_km > 0) ++result.folds_with_coast;
        // The standard error's scale (calibration 0) and the kriging variance (calibration 2 gives
        // scale · variance).
        model.calibration = 0;
        const fold_check scale = check_fold(input, fold, model, coast, index);
        model.calibration = 2;
        const fold_check variance = check_fold(input, fold, model, coast, index);
        for (std::size_t m = 1; m <= months; ++m)
            if (scale.present[m])
                items.push_back(
                    {f, scale.error[m], scale.standard_error[m], variance.standard_error[m] / scale.standard_error[m]});
    }

    // The calibration: the shipped model's from every fold's errors; each fold's from the other
    // folds' alone, so that its station's errors never choose the calibration they are judged by.
    result.model.calibration = calibrate(items, fit.folds.size());
    for (std::size_t f = 0; f < fit.folds.size(); ++f) {
        models[f].calibration = calibrate(items, f);
        const fold_check check = check_fold(input, fit.folds[f], models[f], coast, index);
        for (std::size_t m = 1; m <= months; ++m) {
            if (!check.present[m]) continue;
            refined_cv& out = result.month[m];
            out.error.push_back(check.error[m]);
            out.standard_error.push_back(check.standard_error[m]);
            out.station.push_back(fit.folds[f].station);
        }
    }
    return result;
}

double median_refined_rmse(const residual_kind_fit& fit)
{
    std::vector<double> rmse;
    for (int month = 1; month <= months; ++month) rmse.push_back(fit.month[static_cast<std::size_t>(month)].rmse());
    return median_of_months(rmse);
}

double overall_coverage(const residual_kind_fit& fit)
{
    int covered = 0, total = 0;
    for (int month = 1; month <= months; ++month) {
        const refined_cv& m = fit.month[static_cast<std::size_t>(month)];
        for (std::size_t i = 0; i < m.error.size(); ++i) {
            if (std::abs(m.error[i]) <= m.standard_error[i]) ++covered;
            ++total;
        }
    }
    return total > 0 ? static_cast<double>(covered) / total : 0;
}

} // namespace data_tools

namespace data_tools {

all_residual_fits fit_all_residuals(const all_area_fits& fits, const std::vector<std::vector<engine::geo_point>>& coast)
{
    // Each area and kind on its own: two at a time keeps a two-core machine busy.
    all_residual_fits out;
    std::vector<std::pair<int, int>> work;
    for (int area = 1; area <= areas; ++area)
        for (int kind = 1; kind <= kinds; ++kind) work.emplace_back(area, kind);
    const auto run = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < work.size(); i += step) {
            const auto [area, kind] = work[i];
            const area_fits& f = fits[static_cast<std::size_t>(area)];
            out[static_cast<std::size_t>(area)][static_cast<std::size_t>(kind)] = fit_residual_kind(
                f.input[static_cast<std::size_t>(kind)], f.kind[static_cast<std::size_t>(kind)], coast);
        }
    };
    auto other = std::async(std::launch::async, run, 1, 2);
    std::exception_ptr failure;
    try {
        run(0, 2);
    } catch (...) {
        failure = std::current_exception();
    }
    other.get(); // rethrows the other half's failure
    if (failure) std::rethrow_exception(failure);
    return out;
}

std::string residual_model_file_text(const all_residual_fits& fits,
                                     const std::vector<std::vector<engine::geo_point>>& coast)
{
    const auto number = [](double v) { return std::isnan(v) ? std::string("-") : shortest_text(v); };
    std::string text = std::to_string(areas * kinds) + "\r\n";
    for (int area = 1; area <= areas; ++area)
        for (int kind = 1; kind <= kinds; ++kind) {
            const engine::residual_kind_model& m =
                fits[static_cast<std::size_t>(area)][static_cast<std::size_t>(kind)].model;
            text += std::to_string(area) + ' ' + std::to_string(kind) + ' ' +
                    std::string(engine::family_name(m.covariance.family)) + ' ' + number(m.covariance.range_km) + ' ' +
                    number(m.covariance.nugget) + ' ' + number(m.covariance.taper_km) + ' ' + number(m.coast_km) + ' ' +
                    number(m.calibration) + ' ' + std::to_string(m.stations.size()) + "\r\nerror";
            for (std::size_t month = 1; month <= months; ++month) text += ' ' + number(m.surface_error[month]);
            text += "\r\n";
            if (m.coast_km > 0)
                for (std::size_t month = 1; month <= months; ++month) {
                    text += "drift";
                    for (std::size_t k = 1; k <= model_terms; ++k) text += ' ' + number(m.drift_surface[month][k]);
                    text += ' ' + number(m.drift_coast[month]) + ' ' + number(m.drift_error[month]) + "\r\n";
                }
            for (const engine::residual_station& s : m.stations) {
                text += s.code + ' ' + number(s.place.lon) + ' ' + number(s.place.lat) + ' ' + number(s.alt);
                for (std::size_t month = 1; month <= months; ++month) text += ' ' + number(s.residual[month]);
                text += "\r\n";
            }
        }
    text += std::to_string(coast.size()) + "\r\n";
    for (const auto& line : coast) {
        text += std::to_string(line.size()) + "\r\n";
        for (const engine::geo_point& p : line) text += number(p.lon) + ' ' + number(p.lat) + "\r\n";
    }
    return text;
}

} // namespace data_tools
