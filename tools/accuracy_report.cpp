// accuracy_report.cpp: data/ACCURACY.md, how well the coefficient files reproduce station normals.
#include "tools/accuracy_report.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/coefficient_files.h"
#include "tools/number_text.h"

namespace data_tools {

namespace {

constexpr std::array<const char*, areas + 1> area_names{"", "Área 1 (MA, PI)", "Área 2 (CE, RN, PB, PE)",
                                                        "Área 3 (AL, SE, BA)"};
constexpr std::array<const char*, kinds + 1> kind_names{"", "mean", "maximum", "minimum"};
constexpr std::array<double, kinds + 1> targets{0, 0.7, 1.0, 1.0};

std::string f2(double v)
{
    return fixed_text(v, 2);
}
std::string f3(double v)
{
    return fixed_text(v, 3);
}

// A readable name per station code: the 1961-1990 list writes names with accents and capitals.
std::map<std::string, std::string> station_names(const std::vector<normal_row>& rows)
{
    std::map<std::string, std::string> names;
    for (const normal_row& row : rows) {
        const std::string name = row.name + " (" + row.uf + ")";
        if (row.period == normal_period::years_1961_1990)
            names[row.code] = name;
        else
            names.emplace(row.code, name);
    }
    return names;
}

std::string percent(double share)
{
    return std::to_string(static_cast<int>(std::lround(share * 100))) + " %";
}

// The residual model of one area and kind in words.
std::string model_words(const residual_kind_fit& fit)
{
    const engine::residual_kind_model& m = fit.model;
    std::string t;
    if (m.covariance.nugget >= 1) {
        t = "no kriging (left out in turn, the stations' residuals did not foretell each other's clearly enough)";
    } else {
        t = std::string(m.covariance.family == engine::covariance_family::matern32 ? "Matérn 3/2" : "exponential") +
            " covariance, range " +
            (m.covariance.range_km >= longest_range_km ? "the longest tried, " + fixed_text(longest_range_km, 0) +
                                                             " km (the taper alone shapes the correlation)"
                                                       : fixed_text(m.covariance.range_km, 0) + " km") +
            ", nugget " + percent(m.covariance.nugget) + " of the variance, tapered to nothing at " +
            fixed_text(m.covariance.taper_km, 0) + " km";
    }
    if (m.coast_km > 0) {
        t += "; coast term, scale " + fixed_text(m.coast_km, 0) + " km";
        std::string held;
        for (int month = 1; month <= months; ++month)
            if (fit.lapse_held[static_cast<std::size_t>(month)])
                held += (held.empty() ? "" : ", ") + std::string(month_tags[static_cast<std::size_t>(month - 1)]);
        if (!held.empty()) t += ", the lapse rate with it held at the bound in " + held;
    }
    if (m.covariance.nugget < 1) t += "; calibration exponent " + fixed_text(m.calibration, 2);
    t += " (" + std::to_string(fit.folds_with_coast) + " of " + std::to_string(fit.folds) + " folds took a coast term)";
    return t;
}

std::string refined_summary(const all_area_fits& fits, const all_residual_fits& refined)
{
    std::string t = "| Area | Kind | Surface RMSE | Refined RMSE | Refined bias | Within ± 1 SE | Residual model |\n"
                    "|---|---|---|---|---|---|---|\n";
    for (int area = 1; area <= areas; ++area)
        for (int kind = 1; kind <= kinds; ++kind) {
            const auto a = static_cast<std::size_t>(area), k = static_cast<std::size_t>(kind);
            const residual_kind_fit& r = refined[a][k];
            std::vector<double> bias;
            for (int month = 1; month <= months; ++month)
                bias.push_back(r.month[static_cast<std::size_t>(month)].bias());
            t += std::string("| ") + area_names[a] + " | " + kind_names[k] + " | " +
                 f2(median_cv_rmse(fits[a].kind[k])) + " | " + f2(median_refined_rmse(r)) + " | " +
                 f2(median_of_months(bias)) + " | " + percent(overall_coverage(r)) + " | " + model_words(r) + " |\n";
        }
    return t;
}

std::string refined_text(const all_area_fits& fits, const all_residual_fits& refined)
{
    std::string t = "## The refined estimate\n\n";
    t += "The refined estimate (\"Estimativa refinada\" in the window \"Estimativa para um local\") adds to the "
         "surface what the area's stations say the surface misses near them, and gives each place a standard error "
         "of its own (`residual_model.txt`, `engine/refined/refined_estimate.h`). Its errors are measured as the surface's: "
         "each station of the area is left out of the whole procedure in turn (its surfaces refitted without it, "
         "every choice below made again, its own residual never used) and then estimated through the program's own "
         "code. Medians over the twelve months of the RMSE and bias (°C), and the share of the left-out errors "
         "(stations and months) within ± the standard error the model gave them:\n\n";
    t += refined_summary(fits, refined) + "\n";
    t += "How it is made, for each area and kind:\n\n";
    t += "- **Residuals.** Normal − surface at every station the surface was fitted to, the area's own and the "
         "neighbours that joined the fit, all twelve months.\n";
    t += "- **Covariance.** What the residuals share with their neighbours is taken as a zero-mean Gaussian "
         "process: a Matérn 3/2 or exponential correlation with distance, plus a nugget (the part of the variance "
         "that belongs to each station alone, so a station's own residual is not handed back), tapered to nothing "
         "at " +
         fixed_text(residual_taper_km, 0) +
         " km (Wendland's function), so that far from every station the "
         "refined estimate is the surface. Family, range and nugget are those of greatest restricted likelihood "
         "(the likelihood of the residuals' contrasts, which allows for the surface's terms having been fitted to "
         "the same stations), one correlation for the twelve months, each month with a variance of its own. Simple "
         "kriging then predicts the residual anywhere.\n";
    t += "- **Coast term.** The distance to the sea (the edges of the state outlines in `ne_states.txt` that face "
         "it) enters as exp(−d / scale), flat beyond three scales, fitted together with the surface's own terms (a "
         "coast term fitted to the residuals alone would miss what the surface's terms already took of it); the "
         "refitted surface less the surface is the drift that kriging then works around. The surface with its "
         "drift must cool with height as the surfaces must, by 0.2 to 1.0 °C per 100 m at every rain gauge of the "
         "area's states in every month: where the refit would pass that bound, its altitude coefficient is held at "
         "the bound it passes and the other terms are fitted with it (the least-squares fit within the bound; a "
         "coast term whose surface's lapse rate changes across the area and passes the bound would be left out). "
         "Scales of ";
    for (std::size_t i = 1; i < coast_scales.size(); ++i)
        t += fixed_text(coast_scales[i], 0) + (i + 2 < coast_scales.size()   ? ", "
                                               : i + 1 < coast_scales.size() ? " and "
                                                                             : "");
    t += " km are tried. The drift counts whole within 150 km of the nearest station and fades smoothly to nothing "
         "at 300 km.\n";
    t += "- **Chosen by leaving stations out.** No kriging at all, the covariance of greatest likelihood, and that "
         "covariance with each coast term are compared by the leave-one-station-out error over the area's stations "
         "and months (each station's surface and drift refitted without it, the form kept): each is taken only when "
         "its error is below the simpler one's by more than one standard error of the station-by-station "
         "difference.\n";
    t += "- **Standard error.** The kriging variance v (a share of the residual's variance: the nugget at least, 1 "
         "far from every station) gives error = e · v^(c / 2), where e is the surface's own cross-validated error "
         "of the month (with a coast term, near the stations, that of the surface with its drift) and c the "
         "calibration exponent. c is chosen so that ± one standard error holds the left-out errors of the "
         "cross-validation in the share a normal distribution would (68 %); for the figures above each fold's c is "
         "chosen from the other folds' errors alone, and its e from the other stations' errors in the surface's "
         "cross-validation; those errors come from folds that still held the station, the one second-hand use a "
         "fold makes of it. Far from every station the error is the surface's own.\n\n";
    return t;
}

std::string summary_table(const setting_summary& s)
{
    std::string t =
        "| Area | mean (target ≤ 0.7) | maximum (target ≤ 1.0) | minimum (target ≤ 1.0) |\n|---|---|---|---|\n";
    for (int area = 1; area <= areas; ++area) {
        t += std::string("| ") + area_names[static_cast<std::size_t>(area)];
        for (int kind = 1; kind <= kinds; ++kind) {
            const double m = s.median[static_cast<std::size_t>(area)][static_cast<std::size_t>(kind)];
            t += " | " + f2(m) + (m <= targets[static_cast<std::size_t>(kind)] ? " (met)" : " (not met)");
        }
        t += " |\n";
    }
    return t;
}

std::string offsets_table(const period_offsets& offsets)
{
    std::string t = "| Period | Kind |";
    for (const auto tag : month_tags) t += " " + std::string(tag) + " |";
    t += "\n|---|---|";
    for (int m = 0; m < months; ++m) t += "---|";
    t += "\n";
    for (const auto p : {normal_period::years_1961_1990, normal_period::years_2008_2022}) {
        for (int kind = 1; kind <= kinds; ++kind) {
            t += std::string("| ") + period_label(p) + " | " + kind_names[static_cast<std::size_t>(kind)] + " |";
            for (int month = 1; month <= months; ++month)
                t += " " + fixed_text(offsets.at(p, kind, month), 2) + " (" +
                     std::to_string(offsets.count(p, kind, month)) + ") |";
            t += "\n";
        }
    }
    return t;
}

std::string area_section(int area, const area_fits& fits, const std::array<residual_kind_fit, kinds + 1>& refined,
                         const std::map<std::string, std::string>& names)
{
    std::string t = std::string("## ") + area_names[static_cast<std::size_t>(area)] + "\n\n";
    for (int kind = 1; kind <= kinds; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        const area_kind_fit& fit = fits.kind[k];
        const area_kind_input& input = fits.input[k];
        t += std::string("### ") + kind_names[k] + " temperature\n\n";
        t += "Terms: " + term_names(fit.form.terms) + (fit.form.given_lapse ? ", alt at the regional lapse rate" : "") +
             ".";
        if (fit.form.ridge > 0) t += " Ridge penalty " + shortest_text(fit.form.ridge) + ".";
        if (!input.check_places.empty()) {
            double steep = 1, gentle = -1;
            for (int month = 1; month <= months; ++month)
                for (const position& p : input.check_places) {
                    const double lapse = lapse_rate(fit.month[static_cast<std::size_t>(month)].coefficients, p) * 100;
                    steep = std::min(steep, lapse);
                    gentle = std::max(gentle, lapse);
                }
            t += " Lapse rate at the area's rain gauges " + f2(steep) + " to " + f2(gentle) + " °C per 100 m.";
        }
        t += " Median cross-validated RMSE " + f2(median_cv_rmse(fit)) + " °C.\n\n";
        t += "Refined estimate: " + model_words(refined[k]) + ". Median cross-validated RMSE " +
             f2(median_refined_rmse(refined[k])) + " °C, " + percent(overall_coverage(refined[k])) +
             " of the errors within ± one standard error.\n\n";
        t += "| Month | Stations (area + neighbours) | R² | LOO RMSE (°C) | LOO bias (°C) | Refined RMSE (°C) | "
             "Refined bias (°C) | Within ± 1 SE |\n|---|---|---|---|---|---|---|---|\n";
        std::map<int, std::pair<double, int>> by_station; // sum of errors and count
        for (int month = 1; month <= months; ++month) {
            const month_fit& m = fit.month[static_cast<std::size_t>(month)];
            const refined_cv& r = refined[k].month[static_cast<std::size_t>(month)];
            t += "| " + std::string(month_tags[static_cast<std::size_t>(month - 1)]) + " | " +
                 std::to_string(m.area_stations) + " + " + std::to_string(m.neighbour_stations) + " | " +
                 f3(m.r_squared) + " | " + f2(m.cv_rmse()) + " | " + f2(m.cv_bias()) + " | " + f2(r.rmse()) + " | " +
                 f2(r.bias()) + " | " + percent(r.coverage()) + " |\n";
            for (std::size_t i = 0; i < m.cv_errors.size(); ++i) {
                auto& acc = by_station[m.cv_stations[i]];
                acc.first += m.cv_errors[i];
                ++acc.second;
            }
        }
        std::vector<std::pair<double, int>> worst;
        for (const auto& [station, acc] : by_station) worst.push_back({acc.first / acc.second, station});
        std::stable_sort(worst.begin(), worst.end(),
                         [](const auto& a, const auto& b) { return std::abs(a.first) > std::abs(b.first); });
        t += "\nLargest mean errors (estimate − normal, left out):";
        for (std::size_t i = 0; i < worst.size() && i < 3; ++i) {
            const std::string& code = input.stations[static_cast<std::size_t>(worst[i].second)];
            const auto name = names.find(code);
            t += std::string(i ? ";" : "") + " " + (name != names.end() ? name->second : code) + " " + code + " " +
                 (worst[i].first >= 0 ? "+" : "") + f2(worst[i].first) + " °C";
        }
        t += ".\n\n";
    }
    return t;
}

} // namespace

setting_summary summarise(const std::string& label, const all_area_fits& fits)
{
    setting_summary s;
    s.label = label;
    for (int area = 1; area <= areas; ++area)
        for (int kind = 1; kind <= kinds; ++kind)
            s.median[static_cast<std::size_t>(area)][static_cast<std::size_t>(kind)] =
                median_cv_rmse(fits[static_cast<std::size_t>(area)].kind[static_cast<std::size_t>(kind)]);
    return s;
}

std::string accuracy_report_text(const normals_source& source, const fit_settings& shipped, const all_area_fits& fits,
                                 const std::vector<setting_summary>& alternatives, const all_residual_fits& refined)
{
    const setting_summary summary = summarise(shipped.label, fits);
    const auto offset_range = [&](normal_period p) {
        double low = 1e9, high = -1e9;
        for (int kind = 1; kind <= kinds; ++kind)
            for (int month = 1; month <= months; ++month) {
                low = std::min(low, source.offsets.at(p, kind, month));
                high = std::max(high, source.offsets.at(p, kind, month));
            }
        return f2(low) + " to " + f2(high) + " °C";
    };
    int fewest = 1 << 30, most = 0;
    for (int area = 1; area <= areas; ++area)
        for (int kind = 1; kind <= kinds; ++kind)
            for (int month = 1; month <= months; ++month) {
                const month_fit& m = fit_of(fits, area, kind, month);
                fewest = std::min(fewest, m.area_stations);
                most = std::max(most, m.area_stations);
            }
    std::string t;
    t += "# Accuracy of the coefficient files\n\n";
    t += "Written by the data tools (`tools/`) together with the coefficient files; do not edit by hand.\n\n";
    t += "Every figure is a leave-one-station-out cross-validation: each station of the area is set aside in "
         "turn, the whole procedure (choice of terms included) is run again on the other stations, and the "
         "station's normals are then estimated with the program's own model evaluation. RMSE and bias "
         "(estimate − normal) are in °C over the area's own stations; R² is that of the shipped fit over all the "
         "stations it used. Normals are on the 1991-2020 base.\n\n";
    t += "## Medians over the twelve months\n\n" + summary_table(summary) + "\n";
    t += refined_text(fits, refined);

    t += "## Choices made and why\n\n";
    t += "- **One climate, 1991-2020.** The anomaly series is centred on 1991-2020, so the surfaces are too. Each "
         "station's value for a kind and month is its 1991-2020 normal; failing that its 2008-2022 mean, failing "
         "that its 1961-1990 normal, each of the last two shifted by the mean difference (1991-2020 − period) at "
         "the stations of the nine states that have both (table below): " +
         offset_range(normal_period::years_1961_1990) + " for 1961-1990, " +
         offset_range(normal_period::years_2008_2022) +
         " for 2008-2022. Unshifted, the periods would blur the surface by as much.\n";
    t += "- **Flagged rows dropped.** Fortaleza 82397 1961-1990 (its mean row repeats the maximum) and Itabuna "
         "83347 2008-2022 (altitude 0 in its source).\n";
    t += "- **Coordinates.** Every value is placed at the station's most recent surveyed position (1991-2020 list, "
         "then the data-file headers, the operating catalogue, the 1981-2010 and the 1961-1990 lists): the old "
         "lists round to the arc-minute and hold some plain errors (Quixeramobim at 79.5 m instead of 227 m).\n";
    t += "- **Terms chosen by cross-validation.** With " + std::to_string(fewest) + " to " + std::to_string(most) +
         " stations of its own per area a full ten-term surface overfits. For each area and kind, one form serves "
         "all twelve months (so the surface changes smoothly through the year): the candidate with the smallest "
         "leave-one-station-out error summed over months. Candidates keep the hierarchy (a square or product only "
         "with its linear terms, so the surface does not depend on where coordinates are centred) and take "
         "altitude in one of two ways: a linear altitude term of the area's own, whose rate may change across the "
         "area (lon·alt, lat·alt), or the regional lapse rate of the month, the altitude coefficient of a surface "
         "(1, lon, lat, alt, lon², lat², lon·lat) fitted to all stations of the nine states, which span 0 to "
         "1,100 m where each area alone has few high stations. Never alt²: the few stations above 800 m cannot "
         "support a curved lapse rate. Terms left out are written as 0. The choice, and the regional lapse rate, "
         "are made again inside every cross-validation fold, so the figures include their own uncertainty.\n";
    t += "- **Plausible lapse rates only.** The program estimates every rain gauge of the area, many of them "
         "higher than any station. A candidate is taken only if, in every month, its surface cools with height "
         "by between 0.2 and 1.0 °C per 100 m at every rain gauge of the area's states: a steeper fall than "
         "the dry adiabatic, or a rise, is an artefact of the fit, not the climate. Cross-validation cannot see "
         "this (no station stands there); the table below shows what the check costs at the stations.\n";
    t += "- **Neighbours.** Stations of the other areas within " +
         std::to_string(static_cast<int>(shipped.neighbour_radius_km)) +
         " km of one of the area's stations join the fit (they steady the surface near the borders) but are not "
         "scored.\n";
    t += "- **What remains.** The surface knows only longitude, latitude and altitude. Coastal stations (sea "
         "breeze), windward uplands and valley or plateau sites with strong night cooling differ from it by 1-2 °C "
         "and more, above all for the maximum and minimum; the stations listed under each table are those.\n\n";
    t += "Alternatives, measured the same way (median RMSE over months, °C; columns are area/kind: "
         "1 mean, max, min, 2 mean, max, min, 3 mean, max, min):\n\n";
    t += "| Setting | 1 mean | 1 max | 1 min | 2 mean | 2 max | 2 min | 3 mean | 3 max | 3 min |\n"
         "|---|---|---|---|---|---|---|---|---|---|\n";
    std::vector<setting_summary> rows = alternatives;
    rows.insert(rows.begin(), summary);
    for (const setting_summary& s : rows) {
        t += "| " + s.label;
        for (int area = 1; area <= areas; ++area)
            for (int kind = 1; kind <= kinds; ++kind)
                t += " | " + f2(s.median[static_cast<std::size_t>(area)][static_cast<std::size_t>(kind)]);
        t += " |\n";
    }
    t += "\nPeriod offsets added to bring each period to 1991-2020 (°C; stations in common in brackets):\n\n";
    t += offsets_table(source.offsets) + "\n";

    const auto names = station_names(source.rows);
    for (int area = 1; area <= areas; ++area)
        t += area_section(area, fits[static_cast<std::size_t>(area)], refined[static_cast<std::size_t>(area)], names);
    return t;
}

} // namespace data_tools
