// Tests of the least-squares surface: term sets, exact recovery through the program's own model,
// and the leave-one-out shortcut against refitting.
#include "tools/surface_fit.h"

#include <cmath>
#include <ostream>
#include <gtest/gtest.h>

#include "engine/model/coefficients.h"

namespace data_tools {

// Readable names of the forms in test output.
void PrintTo(const surface_form& form, std::ostream* out)
{
    *out << "{" << term_names(form.terms) << "; ridge " << form.ridge << (form.given_lapse ? "; given lapse" : "")
         << "}";
}

} // namespace data_tools

namespace {

using namespace data_tools;

// Bit k−1 of a term_set marks term k. For example 0xB sets bits 0, 1 and 3, that is terms 1, 2 and
// 4, which term_names gives as "1, lon, alt".
bool has(term_set terms, int k)
{
    return (terms >> (k - 1)) & 1U;
}

// Places spread over the Northeast in a fixed pseudo-random order.
std::vector<position> places(int count)
{
    std::vector<position> out;
    // With a fixed seed every call yields the same sequence, so places(n) is always a prefix of
    // places(m) for n < m; places(5) below lies among the fitted places.
    unsigned state = 12345;
    const auto next = [&] {
        state = state * 1103515245U + 12345U;
        // Takes 16 bits of the state and scales them to [0, 1].
        return static_cast<double>((state >> 8) & 0xFFFF) / 65535.0;
    };
    // Longitude from −48 to −35, latitude from −18 to −1, altitude from 0 to 1200 m.
    for (int i = 0; i < count; ++i) out.push_back({-48 + 13 * next(), -18 + 17 * next(), 1200 * next()});
    return out;
}

// Evaluates coefficients through the engine's own model: c[1..model_terms] is copied into kind 1,
// month 1 of a table. Index 0 is not copied.
double program_estimate(const raw_coefficients& c, const position& p)
{
    engine::coef_table table;
    for (int k = 1; k <= model_terms; ++k) table.at(1, k, 1) = c[static_cast<std::size_t>(k)];
    return engine::evaluate_model(table, 1, 1, p.lon, p.lat, p.alt);
}

// Ten model coefficients at indices 1 to 10; index 0 is left unused at 0.
const raw_coefficients truth{0, 95.0, 1.9, -0.8, -0.0061, 0.021, 0.013, 4e-7, -0.01, 2e-5, 3e-5};

// Each sample uses its index as id and the model's value plus a fixed wobble of noise·sin(7i + 1),
// and every sample is scored.
std::vector<sample> samples_of(const std::vector<position>& ps, const raw_coefficients& c, double noise = 0)
{
    std::vector<sample> out;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const double wobble = noise * std::sin(7.0 * static_cast<double>(i) + 1);
        out.push_back({static_cast<int>(i), ps[i], program_estimate(c, ps[i]) + wobble, true});
    }
    return out;
}

TEST(TermSets, HierarchicalSetsKeepTheConstantAndTheLinearParents)
{
    const auto sets = hierarchical_term_sets();
    EXPECT_EQ(sets.size(), 95U);
    EXPECT_EQ(sets.back(), all_terms);
    // Each set holds the constant, and each square or product term comes only with its linear
    // parents: term 8 needs terms 2 and 3, and term 10 needs 3 and 4.
    for (const term_set t : sets) {
        EXPECT_TRUE(has(t, 1));
        EXPECT_TRUE(!has(t, 5) || has(t, 2)) << term_names(t);
        EXPECT_TRUE(!has(t, 6) || has(t, 3)) << term_names(t);
        EXPECT_TRUE(!has(t, 7) || has(t, 4)) << term_names(t);
        EXPECT_TRUE(!has(t, 8) || (has(t, 2) && has(t, 3))) << term_names(t);
        EXPECT_TRUE(!has(t, 9) || (has(t, 2) && has(t, 4))) << term_names(t);
        EXPECT_TRUE(!has(t, 10) || (has(t, 3) && has(t, 4))) << term_names(t);
    }
    const auto altitude_sets = linear_altitude_term_sets();
    EXPECT_FALSE(altitude_sets.empty());
    // Linear-altitude sets keep term 4 and never its square, term 7.
    for (const term_set t : altitude_sets) EXPECT_TRUE(has(t, 4) && !has(t, 7)) << term_names(t);
    const auto horizontal = horizontal_term_sets();
    EXPECT_EQ(horizontal.size(), 13U);
    // Horizontal sets contain no term with altitude in it (4, 7, 9, 10).
    for (const term_set t : horizontal) EXPECT_TRUE(!has(t, 4) && !has(t, 7) && !has(t, 9) && !has(t, 10));
    EXPECT_EQ(term_names(0xB), "1, lon, alt");
    EXPECT_EQ(term_names(0x19), "1, alt, lon²");
}

TEST(FitSurface, RecoversAFullQuadraticThroughTheProgramsModel)
{
    const auto ps = places(40);
    const auto samples = samples_of(ps, truth);
    const std::vector<position> fitted_places(ps.begin(), ps.end());
    // Forty noise-free samples for ten terms with no ridge: each coefficient must come back to a
    // relative 1e-7.
    const auto c = fit_surface(samples, {all_terms, 0}, scaling_of(fitted_places));
    ASSERT_TRUE(c);
    for (int k = 1; k <= model_terms; ++k)
        EXPECT_NEAR((*c)[static_cast<std::size_t>(k)], truth[static_cast<std::size_t>(k)],
                    1e-7 * std::abs(truth[static_cast<std::size_t>(k)]) + 1e-12)
            << "c" << k;
    // The check covers 60 places, 20 of them beyond the 40 that were fitted.
    for (const position& p : places(60)) EXPECT_NEAR(program_estimate(*c, p), program_estimate(truth, p), 1e-8);
}

TEST(FitSurface, LeavesAbsentTermsAtZeroAndNeedsEnoughSamples)
{
    raw_coefficients planar{};
    planar[1] = 30;
    planar[2] = 0.1;
    planar[4] = -0.006;
    const auto ps = places(12);
    const term_set terms = 0x9;                                                   // 1, alt
    const auto c = fit_surface(samples_of(ps, planar), {0xB, 0}, scaling_of(ps)); // 1, lon, alt
    ASSERT_TRUE(c);
    // Terms outside the set must be exactly zero, not just small.
    EXPECT_EQ((*c)[3], 0.0);
    for (int k = 5; k <= model_terms; ++k) EXPECT_EQ((*c)[static_cast<std::size_t>(k)], 0.0);
    EXPECT_NEAR((*c)[2], 0.1, 1e-12);

    const std::vector<position> three(ps.begin(), ps.begin() + 3);
    // The fit needs two more samples than terms: three samples fail and four succeed.
    EXPECT_FALSE(fit_surface(samples_of(three, planar), {terms, 0}, scaling_of(three))) << "2 terms need 4 samples";
    const std::vector<position> four(ps.begin(), ps.begin() + 4);
    EXPECT_TRUE(fit_surface(samples_of(four, planar), {terms, 0}, scaling_of(four)));
}

TEST(FitSurface, AGivenLapseRateIsKeptAndTheRestFittedAroundIt)
{
    raw_coefficients c{};
    c[1] = 31;
    c[2] = 0.12;
    c[4] = -0.0055;
    const auto ps = places(20);
    // Form 0x7 fits terms 1 to 3, with term 4 fixed at the given lapse of −0.0055; the source
    // surface has no latitude term, so term 3 comes out near 0.
    const auto fitted = fit_surface(samples_of(ps, c), {0x7, 0, true}, scaling_of(ps), -0.0055);
    ASSERT_TRUE(fitted);
    EXPECT_EQ((*fitted)[4], -0.0055);
    EXPECT_NEAR((*fitted)[1], 31, 1e-9);
    EXPECT_NEAR((*fitted)[2], 0.12, 1e-11);
    EXPECT_NEAR((*fitted)[3], 0, 1e-11);
    // A wrong given rate is not corrected: altitude is not fitted.
    const auto off = fit_surface(samples_of(ps, c), {0x7, 0, true}, scaling_of(ps), -0.004);
    ASSERT_TRUE(off);
    EXPECT_EQ((*off)[4], -0.004);
    // lapse_rate reports the given rate unchanged at a sample place.
    EXPECT_EQ(lapse_rate(*off, ps[0]), -0.004);
}

TEST(FitSurface, AHugeRidgeFlattensTheSurfaceToTheMean)
{
    const auto ps = places(30);
    const auto samples = samples_of(ps, truth, 0.3);
    double mean = 0;
    for (const sample& s : samples) mean += s.value;
    mean /= static_cast<double>(samples.size());
    // A ridge of 1e12 swamps the data, so the surface must come within 1e-3 of the sample mean
    // everywhere.
    const auto c = fit_surface(samples, {all_terms, 1e12}, scaling_of(ps));
    ASSERT_TRUE(c);
    for (const position& p : places(5)) EXPECT_NEAR(program_estimate(*c, p), mean, 1e-3);
}

class LeaveOneOut : public testing::TestWithParam<surface_form>
{
};

TEST_P(LeaveOneOut, ShortcutEqualsRefittingWithoutEachScoredSample)
{
    const auto ps = places(25);
    auto samples = samples_of(ps, truth, 0.5);
    // Samples 0, 4, …, 24 (7 of 25) stay in every fit but add no error of their own.
    for (std::size_t i = 0; i < samples.size(); i += 4) samples[i].scored = false; // neighbours: fitted, not scored
    const scaling scale = scaling_of(ps);
    const double lapse = -0.006;
    // The shortcut returns the sum of squared leave-one-out errors in one call; the loop below
    // gets the same sum by refitting once for each of the 18 scored samples.
    const auto shortcut = leave_one_out_sse(samples, GetParam(), scale, lapse);
    ASSERT_TRUE(shortcut);

    double refitted = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!samples[i].scored) continue;
        std::vector<sample> rest = samples;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
        const auto c = fit_surface(rest, GetParam(), scale, lapse);
        ASSERT_TRUE(c);
        const double e = program_estimate(*c, samples[i].place) - samples[i].value;
        refitted += e * e;
    }
    // Agreement to a relative 1e-8 of the refitted sum.
    EXPECT_NEAR(*shortcut, refitted, 1e-8 * refitted);
}

// The four forms are all terms, terms 1 to 5 (0x1F), all terms with a ridge of 0.3, and terms 1,
// 2, 3 and 6 (0x27) with a given lapse. The names become AllTerms/FewTerms plus Ridge/Plain, with
// GivenLapse added when the lapse is given.
INSTANTIATE_TEST_SUITE_P(Forms, LeaveOneOut,
                         testing::Values(surface_form{all_terms, 0, false}, surface_form{0x1F, 0, false},
                                         surface_form{all_terms, 0.3, false}, surface_form{0x27, 0, true}),
                         [](const testing::TestParamInfo<surface_form>& param) {
                             return std::string(param.param.terms == all_terms ? "AllTerms" : "FewTerms") +
                                    (param.param.ridge > 0 ? "Ridge" : "Plain") +
                                    (param.param.given_lapse ? "GivenLapse" : "");
                         });

TEST(LeaveOneOutSse, IsEmptyWhenLeavingOneOutLeavesTooFew)
{
    const auto ps = places(11); // ten terms need twelve samples, so eleven minus one is too few
    EXPECT_FALSE(leave_one_out_sse(samples_of(ps, truth), {all_terms, 0}, scaling_of(ps)));
    const auto more = places(13);
    // Thirteen samples leave twelve after one is taken out, which is enough for ten terms.
    EXPECT_TRUE(leave_one_out_sse(samples_of(more, truth, 0.1), {all_terms, 0}, scaling_of(more)));
}

} // namespace
