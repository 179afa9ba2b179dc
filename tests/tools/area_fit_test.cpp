// Tests of the fit of one area and kind: which stations join it, the choice of terms, and the
// nested cross-validation through the program's own model.
#include "tools/area_fit.h"

#include <cmath>
#include <gtest/gtest.h>

#include "engine/model/coefficients.h"
#include "tools/geo.h"
#include "tools/tool_error.h"

namespace {

using namespace data_tools;

observation obs(const std::string& code, int area, position p, double value)
{
    observation o;
    o.code = code;
    o.area = area;
    o.place = p;
    o.value = value;
    return o;
}

// Temperature of a made-up climate: cooler with height, and curved across longitude when bent.
double climate(const position& p, int month, bool bent)
{
    const double curve = bent ? 0.35 * (p.lon + 40) * (p.lon + 40) : 0;
    return 27 - 0.0065 * p.alt + 0.15 * p.lat + 0.05 * month + curve;
}

// A grid of area-1 stations with a fixed wobble (local effects), and one station of area 2.
std::array<std::vector<observation>, months + 1> made_up_observations(bool bent, double wobble)
{
    std::array<std::vector<observation>, months + 1> all;
    for (int month = 1; month <= months; ++month) {
        int n = 0;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 5; ++j, ++n) {
                const position p{-44 + 1.1 * i, -9 + 1.3 * j, 50 + 37.0 * ((i * 7 + j * 3) % 11)};
                all[static_cast<std::size_t>(month)].push_back(
                    obs("A" + std::to_string(100 + n), 1, p, climate(p, month, bent) + wobble * std::sin(3.0 * n)));
            }
        const position near{-38.0, -7.0, 300}; // about 45 km east of the nearest grid station
        all[static_cast<std::size_t>(month)].push_back(obs("B900", 2, near, climate(near, month, bent)));
        const position far{-30.0, -3.0, 10};
        all[static_cast<std::size_t>(month)].push_back(obs("B901", 2, far, 40));
    }
    return all;
}

TEST(GatherSamples, TakesTheAreaScoredAndNearNeighboursUnscored)
{
    const auto observations = made_up_observations(false, 0);
    const area_kind_input input = gather_samples(1, 1, observations, 100);
    ASSERT_EQ(input.stations.size(), 31U);
    EXPECT_EQ(input.stations.back(), "B900");
    for (int month = 1; month <= months; ++month) {
        const auto& samples = input.month[static_cast<std::size_t>(month)];
        ASSERT_EQ(samples.size(), 31U);
        for (const sample& s : samples) {
            EXPECT_EQ(s.scored, input.stations[static_cast<std::size_t>(s.station)] != "B900");
        }
    }
    EXPECT_EQ(gather_samples(1, 1, observations, 10).stations.size(), 30U) << "the neighbour is 45 km away";
    EXPECT_NEAR(input.scale.centre[0], -44 + 1.1 * 2.5, 1e-9);
    // The region holds every station, the far one too, outside the station list.
    ASSERT_EQ(input.region[3].size(), 32U);
    EXPECT_EQ(input.region[3].back().station, -1);
    EXPECT_EQ(input.region[3][30].station, 30);
}

TEST(RegionalLapse, IsTheAltitudeCoefficientOfTheRegionsSurface)
{
    const auto input = gather_samples(1, 1, made_up_observations(false, 0), 0);
    std::vector<sample> region = input.region[1];
    region.pop_back(); // the far station does not follow the made-up climate
    const auto lapse = regional_lapse(region);
    ASSERT_TRUE(lapse);
    EXPECT_NEAR(*lapse, -0.0065, 1e-9);
    EXPECT_FALSE(regional_lapse(std::vector<sample>(region.begin(), region.begin() + 5)));
}

TEST(PlausibleLapse, BetweenATenthAndAFiftiethOfADegreePerMetre)
{
    raw_coefficients c{};
    c[4] = -0.006;
    c[9] = 0.0001; // the rate changes with longitude by 0.01 °C per 100 m per degree
    const auto at = [](double lon) { return std::vector<position>{{lon, -5, 500}}; };
    EXPECT_TRUE(plausible_lapse(c, at(0)));
    EXPECT_TRUE(plausible_lapse(c, at(-40)));  // -0.010
    EXPECT_FALSE(plausible_lapse(c, at(-41))); // -0.0101: steeper than dry adiabatic
    EXPECT_TRUE(plausible_lapse(c, at(40)));   // -0.002
    EXPECT_FALSE(plausible_lapse(c, at(41)));
    EXPECT_FALSE(plausible_lapse(c, {{-30, -5, 0}, {-45, -5, 0}})) << "every place must pass";
}

// The samples of made_up_observations cooling with height at lapse (°C per metre) and warmed by
// 0.8 °C times extra, a term of each station's own.
std::vector<sample> lapsing_samples(double lapse, std::vector<double>& extra)
{
    const auto input = gather_samples(1, 1, made_up_observations(false, 0.2), 0);
    std::vector<sample> samples = input.month[1];
    extra.clear();
    for (sample& s : samples) {
        extra.push_back(std::exp(-(s.place.lon + 38.5) * (s.place.lon + 38.5)));
        s.value += (lapse + 0.0065) * s.place.alt + 0.8 * extra.back();
    }
    return samples;
}

double squared_error(const std::vector<sample>& samples, const std::vector<double>& extra, const surface_with_term& fit)
{
    double sum = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const position& p = samples[i].place;
        const auto& c = fit.surface;
        const double estimate = c[1] + c[2] * p.lon + c[3] * p.lat + c[4] * p.alt + fit.coefficient * extra[i];
        sum += (estimate - samples[i].value) * (estimate - samples[i].value);
    }
    return sum;
}

TEST(FitSurfaceWithPlausibleLapse, HoldsTheLapseRateAtTheBoundTheFreeFitCrosses)
{
    const std::vector<position> places{{-45, -9, 0}, {-38, -4, 800}};
    const auto scale = gather_samples(1, 1, made_up_observations(false, 0), 0).scale;
    const struct
    {
        double lapse;   // of the made-up climate, °C per metre
        double held;    // the fit's, NaN for the free fit's own
        term_set terms; // of the form
    } cases[] = {
        {-0.006, NAN, 0xF},             // plausible: the free fit
        {-0.013, steepest_lapse, 0xF},  // steeper than the dry adiabatic: held at -1 °C per 100 m
        {0.001, gentlest_lapse, 0xF},   // warming with height: held at -0.2 °C per 100 m
        {-0.013, NAN, 0xF | (1U << 8)}, // a rate that changes across the area is not held: none
    };
    for (const auto& c : cases) {
        std::vector<double> extra;
        const std::vector<sample> samples = lapsing_samples(c.lapse, extra);
        const surface_form form{c.terms, 0};
        const auto free = fit_surface_with(samples, form, scale, 0, extra);
        ASSERT_TRUE(free);
        EXPECT_TRUE(fit_surface_with_plausible_lapse(samples, form, scale, 0, extra, {})) << "no places, no check";
        const auto fit = fit_surface_with_plausible_lapse(samples, form, scale, 0, extra, places);
        if (c.terms != 0xF) {
            EXPECT_FALSE(fit) << c.lapse;
            continue;
        }
        ASSERT_TRUE(fit) << c.lapse;
        EXPECT_TRUE(plausible_lapse(fit->surface, places)) << c.lapse;
        if (std::isnan(c.held)) {
            EXPECT_EQ(fit->surface, free->surface);
            continue;
        }
        EXPECT_FALSE(plausible_lapse(free->surface, places)) << c.lapse;
        EXPECT_DOUBLE_EQ(fit->surface[4], c.held) << c.lapse;
        // The least squared error within the bound: any other plausible rate fits worse.
        const double inside = c.held == steepest_lapse ? c.held + 0.0005 : c.held - 0.0005;
        const auto other = fit_surface_with(samples, {0x7, 0, true}, scale, inside, extra);
        ASSERT_TRUE(other);
        EXPECT_LT(squared_error(samples, extra, *fit), squared_error(samples, extra, *other)) << c.lapse;
    }
}

TEST(SelectForm, KeepsACurveThatPaysItsWayAndDropsOneThatDoesNot)
{
    const std::vector<surface_form> candidates{{0xF, 0, false}, {0x1F, 0, false}}; // linear; linear + lon²
    const auto straight = gather_samples(1, 1, made_up_observations(false, 0.3), 0);
    EXPECT_EQ(select_form(straight, candidates).terms, 0xF);
    const auto bent = gather_samples(1, 1, made_up_observations(true, 0.3), 0);
    EXPECT_EQ(select_form(bent, candidates).terms, 0x1F);
}

TEST(SelectForm, PassesOverSurfacesWhoseLapseRateIsImplausibleWhereTheyWillBeUsed)
{
    // Stations only up to 420 m; a strong lon·alt term fitted to them would give, far west of
    // them at 1,000 m, a rate no climate has.
    auto observations = made_up_observations(false, 0.2);
    for (int month = 1; month <= months; ++month)
        for (observation& o : observations[static_cast<std::size_t>(month)])
            if (o.area == 1) o.value += 0.002 * (o.place.lon + 41.25) * o.place.alt;
    const std::vector<surface_form> candidates{{0x10F, 0, false}, {0x7, 0, true}}; // own lon·alt; regional lapse
    const auto unchecked = gather_samples(1, 1, observations, 0);
    EXPECT_EQ(select_form(unchecked, candidates).terms, 0x10F);
    const auto checked = gather_samples(1, 1, observations, 0, {{-49, -5, 1000}, {-38, -9, 900}});
    const surface_form chosen = select_form(checked, candidates);
    EXPECT_TRUE(chosen.given_lapse);
    const area_kind_fit fit = fit_area_kind(checked, candidates);
    EXPECT_TRUE(fit.form.given_lapse);
    for (int month = 1; month <= months; ++month) {
        const month_fit& m = fit.month[static_cast<std::size_t>(month)];
        EXPECT_TRUE(plausible_lapse(m.coefficients, checked.check_places));
        EXPECT_EQ(m.coefficients[4], *regional_lapse(checked.region[static_cast<std::size_t>(month)]));
    }
}

TEST(SelectForm, FailsWhenNoCandidateCanBeFitted)
{
    const auto input = gather_samples(1, 1, made_up_observations(false, 0.3), 0);
    area_kind_input few = input;
    for (auto& samples : few.month) samples.resize(std::min<std::size_t>(samples.size(), 5));
    EXPECT_THROW(select_form(few, {{all_terms, 0}}), tool_error);
}

TEST(FitAreaKind, ScoresEveryAreaStationLeftOutThroughTheProgramsModel)
{
    const auto input = gather_samples(1, 2, made_up_observations(true, 0.4), 100);
    const surface_form form{0x1F, 0};
    const area_kind_fit fit = fit_area_kind(input, {form});
    EXPECT_EQ(fit.form.terms, form.terms);
    for (int month = 1; month <= months; ++month) {
        const month_fit& m = fit.month[static_cast<std::size_t>(month)];
        EXPECT_EQ(m.area_stations, 30);
        EXPECT_EQ(m.neighbour_stations, 1);
        ASSERT_EQ(m.cv_errors.size(), 30U);
        EXPECT_GT(m.r_squared, 0.9);
        EXPECT_LT(m.r_squared, 1.0);
        // The first station's error, by refitting without it.
        const auto& samples = input.month[static_cast<std::size_t>(month)];
        std::vector<sample> rest(samples.begin() + 1, samples.end());
        const auto c = fit_surface(rest, form, input.scale);
        ASSERT_TRUE(c);
        engine::coef_table table;
        for (int k = 1; k <= model_terms; ++k) table.at(2, k, month) = (*c)[static_cast<std::size_t>(k)];
        const position& p = samples.front().place;
        EXPECT_EQ(m.cv_stations.front(), samples.front().station);
        EXPECT_DOUBLE_EQ(m.cv_errors.front(),
                         engine::evaluate_model(table, 2, month, p.lon, p.lat, p.alt) - samples.front().value);
    }
}

TEST(FitAreaKind, ExactDataGiveZeroErrorsAndAPerfectFit)
{
    const auto input = gather_samples(1, 1, made_up_observations(true, 0), 0);
    const area_kind_fit fit = fit_area_kind(input, {{0xF, 0}, {0x1F, 0}, {all_terms, 0}});
    for (int month = 1; month <= months; ++month) {
        const month_fit& m = fit.month[static_cast<std::size_t>(month)];
        EXPECT_NEAR(m.r_squared, 1.0, 1e-9);
        EXPECT_LT(m.cv_rmse(), 1e-6);
        EXPECT_LT(std::abs(m.cv_bias()), 1e-6);
    }
}

TEST(Distance, OneDegreeOfLatitudeIsAbout111Km)
{
    EXPECT_NEAR(distance_km({-40, -5, 0}, {-40, -6, 0}), 111.2, 0.1);
    EXPECT_NEAR(distance_km({-40, 0, 0}, {-41, 0, 0}), 111.2, 0.1);
    EXPECT_DOUBLE_EQ(distance_km({-40, -5, 0}, {-40, -5, 900}), 0.0);
}

} // namespace
