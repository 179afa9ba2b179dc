// surface_fit.cpp: least-squares fitting of the program's temperature surface.
#include "tools/surface_fit.h"

#include <bit>
#include <cmath>

#include <Eigen/Dense>

namespace data_tools {

namespace {

// Coordinates (0 lon, 1 lat, 2 alt) multiplied in each term; -1 for none. Term k is index k - 1.
struct term_factors
{
    int first;
    int second;
};
// Each entry's coordinate indices match that term's position in the header's formula. For example,
// entry 8 {0, 1} is lon·lat. A square repeats its coordinate, as {0, 0} for lon².
constexpr std::array<term_factors, model_terms> factors{
    {{-1, -1}, {0, -1}, {1, -1}, {2, -1}, {0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}}};

// Same order as factors; term_names joins the present ones.
constexpr std::array<const char*, model_terms> names{"1",    "lon",  "lat",     "alt",     "lon²",
                                                     "lat²", "alt²", "lon·lat", "lon·alt", "lat·alt"};

// Terms that hold the altitude: alt, alt², lon·alt, lat·alt.
constexpr term_set altitude_terms = (1U << 3) | (1U << 6) | (1U << 8) | (1U << 9);

// For example, terms 0b1001 hold c1 and c4, so has(terms, 4) is true and has(terms, 2) is false.
bool has(term_set terms, int k)
{
    return (terms >> (k - 1)) & 1U;
}

// Term k (1..10) whose coordinates are the pair (i, j), i <= j, or the single i (j = -1).
int term_of(int i, int j)
{
    // Linear scan that accepts the pair in either order: term_of(1, 0) finds {0, 1} and gives 8.
    // term_of(-1, -1) finds {-1, -1} and gives 1.
    for (int k = 1; k <= model_terms; ++k) {
        const term_factors f = factors[static_cast<std::size_t>(k - 1)];
        if ((f.first == i && f.second == j) || (f.first == j && f.second == i)) return k;
    }
    return 1;
}

// For example, lat -8 with centre -6 and spread 2 scales to -1.
double scaled(const position& p, int coordinate, const scaling& s)
{
    const double raw = coordinate == 0 ? p.lon : coordinate == 1 ? p.lat : p.alt;
    const auto c = static_cast<std::size_t>(coordinate);
    return (raw - s.centre[c]) / s.spread[c];
}

Eigen::MatrixXd design(const std::vector<sample>& samples, term_set terms, const scaling& s)
{
    // One row per sample and one column per present term, in increasing k. expand and
    // fitted_term_values read the columns in that same order.
    Eigen::MatrixXd x(static_cast<Eigen::Index>(samples.size()), term_count(terms));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::array<double, 3> u{scaled(samples[i].place, 0, s), scaled(samples[i].place, 1, s),
                                      scaled(samples[i].place, 2, s)};
        Eigen::Index col = 0;
        for (int k = 1; k <= model_terms; ++k) {
            if (!has(terms, k)) continue;
            const term_factors f = factors[static_cast<std::size_t>(k - 1)];
            // The constant term has both factors at -1, so its column is all ones.
            double v = 1;
            if (f.first >= 0) v *= u[static_cast<std::size_t>(f.first)];
            if (f.second >= 0) v *= u[static_cast<std::size_t>(f.second)];
            x(static_cast<Eigen::Index>(i), col++) = v;
        }
    }
    return x;
}

Eigen::VectorXd values(const std::vector<sample>& samples)
{
    Eigen::VectorXd y(static_cast<Eigen::Index>(samples.size()));
    for (std::size_t i = 0; i < samples.size(); ++i) y(static_cast<Eigen::Index>(i)) = samples[i].value;
    return y;
}

// Coefficients of the scaled terms expanded into those of the raw coordinates: each scaled
// coordinate is a·raw + b, and a product of two such is expanded term by term.
raw_coefficients expand(const Eigen::VectorXd& beta, term_set terms, const scaling& s)
{
    // Each scaled coordinate is a·raw + b. For example, centre -40 and spread 2 give a = 0.5 and b
    // = 20.
    std::array<double, 3> a{}, b{};
    for (std::size_t c = 0; c < 3; ++c) {
        a[c] = 1 / s.spread[c];
        b[c] = -s.centre[c] / s.spread[c];
    }
    raw_coefficients raw{};
    Eigen::Index col = 0;
    for (int k = 1; k <= model_terms; ++k) {
        if (!has(terms, k)) continue;
        const double w = beta(col++);
        const term_factors f = factors[static_cast<std::size_t>(k - 1)];
        if (f.first < 0) {
            raw[1] += w;
        } else if (f.second < 0) {
            const auto i = static_cast<std::size_t>(f.first);
            raw[static_cast<std::size_t>(term_of(f.first, -1))] += w * a[i];
            raw[1] += w * b[i];
        } else {
            const auto i = static_cast<std::size_t>(f.first);
            const auto j = static_cast<std::size_t>(f.second);
            raw[static_cast<std::size_t>(term_of(f.first, f.second))] += w * a[i] * a[j];
            raw[static_cast<std::size_t>(term_of(f.first, -1))] += w * a[i] * b[j];
            raw[static_cast<std::size_t>(term_of(f.second, -1))] += w * b[i] * a[j];
            raw[1] += w * b[i] * b[j];
        }
    }
    return raw;
}

// Solvable when there are at least two samples more than terms and the design has full rank.
bool solvable(const Eigen::ColPivHouseholderQR<Eigen::MatrixXd>& qr, Eigen::Index rows, Eigen::Index cols)
{
    // rows counts real samples only, not ridge penalty rows, while the rank includes them. For
    // example, 6 fitted columns need at least 8 samples.
    return rows >= cols + 2 && qr.rank() == cols;
}

} // namespace

int term_count(term_set terms)
{
    // The mask keeps any bits above c10 out of the count.
    return std::popcount(static_cast<unsigned>(terms & all_terms));
}

std::string term_names(term_set terms)
{
    std::string text;
    for (int k = 1; k <= model_terms; ++k) {
        if (!has(terms, k)) continue;
        if (!text.empty()) text += ", ";
        text += names[static_cast<std::size_t>(k - 1)];
    }
    return text;
}

std::vector<term_set> hierarchical_term_sets()
{
    std::vector<term_set> sets;
    // Stepping by 2 over odd values keeps bit 0 (c1) in every candidate, giving 512 of them. Sets
    // come out in increasing order because the loop ascends.
    for (unsigned terms = 1; terms <= all_terms; terms += 2) { // odd: c1 always in
        bool ok = true;
        // Terms 5..10 are the squares and products. Each one needs the linear terms of both its
        // coordinates; a square checks its single coordinate twice.
        for (int k = 5; k <= model_terms && ok; ++k) {
            if (!has(static_cast<term_set>(terms), k)) continue;
            const term_factors f = factors[static_cast<std::size_t>(k - 1)];
            ok = has(static_cast<term_set>(terms), term_of(f.first, -1)) &&
                 has(static_cast<term_set>(terms), term_of(f.second, -1));
        }
        if (ok) sets.push_back(static_cast<term_set>(terms));
    }
    return sets;
}

std::vector<term_set> linear_altitude_term_sets()
{
    std::vector<term_set> sets;
    for (const term_set terms : hierarchical_term_sets())
        if (has(terms, 4) && !has(terms, 7)) sets.push_back(terms);
    return sets;
}

std::vector<term_set> horizontal_term_sets()
{
    std::vector<term_set> sets;
    for (const term_set terms : hierarchical_term_sets())
        if (!(terms & altitude_terms)) sets.push_back(terms);
    return sets;
}

double lapse_rate(const raw_coefficients& c, const position& place)
{
    return c[4] + 2 * c[7] * place.alt + c[9] * place.lon + c[10] * place.lat;
}

scaling scaling_of(const std::vector<position>& places)
{
    scaling s;
    // With no places, the scaling is the identity: centre 0, spread 1.
    if (places.empty()) return s;
    for (int c = 0; c < 3; ++c) {
        const auto ci = static_cast<std::size_t>(c);
        double sum = 0;
        for (const position& p : places) sum += c == 0 ? p.lon : c == 1 ? p.lat : p.alt;
        const double mean = sum / static_cast<double>(places.size());
        double squares = 0;
        for (const position& p : places) {
            const double d = (c == 0 ? p.lon : c == 1 ? p.lat : p.alt) - mean;
            squares += d * d;
        }
        // Population standard deviation, dividing by n rather than n - 1.
        const double sd = std::sqrt(squares / static_cast<double>(places.size()));
        s.centre[ci] = mean;
        // A coordinate that is the same at every place, such as equal altitudes, gets spread 1 so
        // that scaled never divides by zero.
        s.spread[ci] = sd > 0 ? sd : 1;
    }
    return s;
}

namespace {

// The design with, under a ridge penalty, one extra row per penalised term (sqrt(ridge) in that
// term's column, target 0): least squares on it is the penalised fit.
struct problem
{
    Eigen::MatrixXd x;
    Eigen::VectorXd y;
    Eigen::Index rows = 0; ///< rows of real samples; the penalty rows follow
};

term_set fitted_terms(const surface_form& form)
{
    // With a given lapse, the design holds no altitude term at all; c4 is restored after the fit.
    return form.given_lapse ? static_cast<term_set>(form.terms & ~altitude_terms) : form.terms;
}

problem make_problem(const std::vector<sample>& samples, const surface_form& form, const scaling& scale, double lapse,
                     const std::vector<double>* extra = nullptr)
{
    problem p;
    Eigen::MatrixXd x = design(samples, fitted_terms(form), scale);
    if (extra) {
        // The extra term last, past the penalised ones: a ridge penalty leaves it alone.
        x.conservativeResize(Eigen::NoChange, x.cols() + 1);
        for (std::size_t i = 0; i < samples.size(); ++i) x(static_cast<Eigen::Index>(i), x.cols() - 1) = (*extra)[i];
    }
    Eigen::VectorXd y = values(samples);
    // The lapse times the raw altitude in metres is taken out of the target, so the fit covers
    // only the rest.
    if (form.given_lapse)
        for (std::size_t i = 0; i < samples.size(); ++i)
            y(static_cast<Eigen::Index>(i)) -= lapse * samples[i].place.alt;
    p.rows = x.rows();
    // Every fitted column after column 0 (c1) is penalised, and the extra column is not. For
    // example, 6 terms with a ridge give 5 penalty rows.
    const Eigen::Index penalised = form.ridge > 0 ? x.cols() - 1 - (extra ? 1 : 0) : 0;
    p.x = Eigen::MatrixXd::Zero(x.rows() + penalised, x.cols());
    p.y = Eigen::VectorXd::Zero(x.rows() + penalised);
    p.x.topRows(x.rows()) = x;
    p.y.head(x.rows()) = y;
    // Row j gets sqrt(ridge) in column j + 1, so its squared residual adds ridge·β² for that term.
    // Column 0 is never penalised.
    for (Eigen::Index j = 0; j < penalised; ++j) p.x(x.rows() + j, j + 1) = std::sqrt(form.ridge);
    return p;
}

} // namespace

std::optional<raw_coefficients> fit_surface(const std::vector<sample>& samples, const surface_form& form,
                                            const scaling& scale, double lapse)
{
    const problem p = make_problem(samples, form, scale, lapse);
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(p.x);
    if (!solvable(qr, p.rows, p.x.cols())) return std::nullopt;
    raw_coefficients c = expand(qr.solve(p.y), fitted_terms(form), scale);
    // The fit held no altitude term, so c4 was 0 after expansion; adding the lapse puts back what
    // was subtracted from the targets.
    if (form.given_lapse) c[4] += lapse;
    return c;
}

std::vector<double> fitted_term_values(const position& place, const surface_form& form, const scaling& scale)
{
    // A single dummy row, so the matrix's data is just the term values in column order.
    const Eigen::MatrixXd x = design({sample{0, place, 0, true}}, fitted_terms(form), scale);
    return {x.data(), x.data() + x.size()};
}

std::optional<surface_with_term> fit_surface_with(const std::vector<sample>& samples, const surface_form& form,
                                                  const scaling& scale, double lapse, const std::vector<double>& extra)
{
    if (extra.size() != samples.size()) return std::nullopt;
    const problem p = make_problem(samples, form, scale, lapse, &extra);
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(p.x);
    if (!solvable(qr, p.rows, p.x.cols())) return std::nullopt;
    const Eigen::VectorXd beta = qr.solve(p.y);
    surface_with_term fit;
    // The extra coefficient is kept as fitted and is not expanded, because extra values are used
    // as given rather than in scaled coordinates.
    fit.surface = expand(beta.head(beta.size() - 1), fitted_terms(form), scale);
    if (form.given_lapse) fit.surface[4] += lapse;
    fit.coefficient = beta(beta.size() - 1);
    return fit;
}

std::optional<double> leave_one_out_sse(const std::vector<sample>& samples, const surface_form& form,
                                        const scaling& scale, double lapse)
{
    const problem p = make_problem(samples, form, scale, lapse);
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(p.x);
    // Leaving one out must still leave a solvable problem.
    if (!solvable(qr, p.rows - 1, p.x.cols())) return std::nullopt;
    const Eigen::VectorXd residual = p.y - p.x * qr.solve(p.y);
    // Thin Q, the first cols columns. Row i's squared norm is the leverage h_i of sample i. The
    // penalty rows are part of the QR, so this is the leverage of the penalised fit.
    const Eigen::MatrixXd q = qr.householderQ() * Eigen::MatrixXd::Identity(p.x.rows(), p.x.cols());
    double sse = 0;
    for (Eigen::Index i = 0; i < p.rows; ++i) {
        // Unscored samples still shape the fit but add nothing to the sum.
        if (!samples[static_cast<std::size_t>(i)].scored) continue;
        // For example, h = 0.75 gives keep 0.25, which multiplies the full-fit residual by 4.
        const double keep = 1 - q.row(i).squaredNorm();
        if (keep < 1e-8) return std::nullopt; // this sample alone determines a term
        const double e = residual(i) / keep;
        sse += e * e;
    }
    return sse;
}

} // namespace data_tools
