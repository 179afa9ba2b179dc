// Tests of the agronomic indices: day length and Thornthwaite against published tables and worked
// examples, degree-days against sums done by hand, thresholds, and the indices of one place.
#include "engine/model/agro_indices.h"

#include <gtest/gtest.h>

namespace {

engine::month_values months(std::initializer_list<double> twelve)
{
    engine::month_values values{};
    std::size_t month = 1;
    for (const double v : twelve) values.at(month++) = v;
    EXPECT_EQ(month, 13u) << "twelve values";
    return values;
}

TEST(DayLength, MonthlyMeansAgreeWithPublishedTables)
{
    // Mean daylight hours published to one decimal: 20° N (Bautista et al. 2009, Atmósfera 22:331)
    // and 46° N (Mimikou and Baltas, Technical Hydrology, 2002), as PyETo's tests quote them.
    struct Table
    {
        double latitude;
        engine::month_values hours;
    };
    const Table tables[] = {
        {20, months({10.9, 11.3, 11.9, 12.5, 12.9, 13.2, 13.1, 12.7, 12.1, 11.5, 11.0, 10.8})},
        {46, months({8.9, 10.1, 11.6, 13.3, 14.7, 15.5, 15.2, 13.9, 12.3, 10.7, 9.2, 8.5})},
    };
    for (const Table& table : tables) {
        const engine::month_values north = engine::monthly_day_lengths(table.latitude);
        const engine::month_values south = engine::monthly_day_lengths(-table.latitude);
        for (std::size_t m = 1; m <= 12; ++m) {
            EXPECT_NEAR(north[m], table.hours[m], 0.15) << table.latitude << "° N, month " << m;
            // The southern day is the northern night of the same date.
            EXPECT_NEAR(south[m], 24 - north[m], 1e-9) << table.latitude << "° S, month " << m;
        }
    }
    const engine::month_values equator = engine::monthly_day_lengths(0.0);
    for (std::size_t m = 1; m <= 12; ++m) EXPECT_NEAR(equator[m], 12, 1e-9) << "month " << m;
}

TEST(DayLength, PolarDayAndNight)
{
    EXPECT_DOUBLE_EQ(engine::day_length(80, 172), 24);
    EXPECT_DOUBLE_EQ(engine::day_length(-80, 172), 0);
    EXPECT_DOUBLE_EQ(engine::day_length(90, 1), 0);
}

TEST(Thornthwaite, PublishedWorkedExampleWithinAMillimetre)
{
    // The worked example PyETo's tests quote: monthly means and mean day lengths, and the published
    // ETP, which leaves out the days of the month (30 for each here) and rounds its coefficients.
    const engine::month_values t = months({2.1, 2.5, 4.8, 7.1, 8.3, 10.7, 13.4, 14.5, 11.1, 8.2, 5.4, 3.7});
    const engine::month_values n = months({9.4, 10.6, 11.9, 13.4, 14.6, 15.2, 14.9, 13.9, 12.6, 11.1, 9.8, 9.1});
    const engine::month_values published =
        months({10.67, 14.08, 28.49, 45.85, 57.47, 75.20, 89.91, 90.29, 64.26, 43.34, 26.24, 17.31});
    std::array<int, 13> thirty{};
    thirty.fill(30);
    const engine::thornthwaite_etp etp = engine::thornthwaite(t, n, thirty);
    EXPECT_NEAR(etp.heat_index, 25.256, 0.001);
    EXPECT_NEAR(etp.exponent, 0.9067, 0.0001);
    double sum = 0;
    for (std::size_t m = 1; m <= 12; ++m) {
        EXPECT_NEAR(etp.monthly[m], published[m], 1.0) << "month " << m;
        sum += etp.monthly[m];
    }
    EXPECT_DOUBLE_EQ(etp.annual, sum);

    // With the real days of the month, each month is scaled by days / 30.
    const engine::thornthwaite_etp real = engine::thornthwaite(t, n);
    EXPECT_NEAR(real.monthly[2], etp.monthly[2] * 28 / 30, 1e-9);
    EXPECT_NEAR(real.monthly[1], etp.monthly[1] * 31 / 30, 1e-9);
}

TEST(Thornthwaite, HeatIndexAndExponentWithTheFullCoefficients)
{
    // A station at 22.93° S whose published heat index is 103.7919; its exponent 2.283487 came from
    // rounded coefficients, the full ones give 2.2765.
    const engine::month_values t = months({23.1, 23.5, 23.0, 21.1, 18.7, 17.4, 17.3, 18.9, 20.1, 21.2, 22.0, 22.5});
    const engine::thornthwaite_etp etp = engine::thornthwaite(t, engine::monthly_day_lengths(-22.93));
    EXPECT_NEAR(etp.heat_index, 103.7919, 0.0001);
    EXPECT_NEAR(etp.exponent, 2.2765, 0.0001);
}

TEST(Thornthwaite, HotMonthsFollowTheirOwnCurveAndAreAdjustedToo)
{
    struct Case
    {
        double t, unadjusted;
    };
    for (const Case c : {Case{26.5, 136.54}, Case{27, 141.16}, Case{28, 149.75}, Case{30, 164.35}})
        EXPECT_NEAR(engine::thornthwaite_unadjusted(c.t, 150, 3.5), c.unadjusted, 0.005) << c.t;
    EXPECT_EQ(engine::thornthwaite_unadjusted(0, 150, 3.5), 0);
    EXPECT_EQ(engine::thornthwaite_unadjusted(-3, 150, 3.5), 0);

    // A hot month is scaled by its day length and days as any other.
    engine::month_values t{}, n{};
    t.fill(27);
    n.fill(13.2);
    const engine::thornthwaite_etp etp = engine::thornthwaite(t, n);
    EXPECT_NEAR(etp.monthly[1], 141.16 * 13.2 / 12 * 31 / 30, 0.01);

    // All months at or below 0 °C: no heat, no evapotranspiration.
    const engine::thornthwaite_etp frozen = engine::thornthwaite(engine::month_values{}, n);
    EXPECT_EQ(frozen.heat_index, 0);
    EXPECT_EQ(frozen.annual, 0);
}

TEST(DegreeDays, TheThreeCasesOfADay)
{
    EXPECT_DOUBLE_EQ(engine::daily_degree_days(30, 20, 10), 15);         // base below the minimum
    EXPECT_DOUBLE_EQ(engine::daily_degree_days(30, 20, 20), 5);          // base at the minimum
    EXPECT_DOUBLE_EQ(engine::daily_degree_days(30, 20, 25), 25.0 / 20);  // base between them
    EXPECT_DOUBLE_EQ(engine::daily_degree_days(30, 20, 30), 0);          // base at the maximum
    EXPECT_DOUBLE_EQ(engine::daily_degree_days(30, 20, 31), 0);
}

TEST(DegreeDays, TwoPlacesByHand)
{
    struct Fixture
    {
        const char* place;
        double base;
        engine::month_values tmax, tmin, by_hand;
    };
    const Fixture fixtures[] = {
        // Every minimum above the base: each day counts (max + min) / 2 - 10. By hand: 31 × 16.5,
        // 28 × 16.5, 31 × 16, 30 × 15, 31 × 14, 30 × 13, 31 × 12.5, 31 × 13, 30 × 14.5, 31 × 15.5,
        // 30 × 16.5, 31 × 17.
        {"lowland above 10 °C", 10, months({31, 31, 30, 29, 28, 27, 27, 28, 30, 31, 32, 32}),
         months({22, 22, 22, 21, 20, 19, 18, 18, 19, 20, 21, 22}),
         months({511.5, 462, 496, 450, 434, 390, 387.5, 403, 435, 480.5, 495, 527})},
        // The base at or above the minimum in most months, above the maximum in August. By hand:
        // Jan 31 × ((27 + 18) / 2 - 18) = 31 × 4.5; Feb 28 × 5; Mar 31 × 4; Apr 30 × 7² / 16;
        // May 31 × 5² / 16; Jun 30 × 3² / 16; Jul 31 × 2² / 16; Aug 0; Sep 30 × 6² / 20;
        // Oct 31 × 8² / 20; Nov 30 × 4.5; Dec 31 × 5.5.
        {"highland above 18 °C", 18, months({27, 27, 26, 25, 23, 21, 20, 17, 24, 26, 27, 28}),
         months({18, 19, 18, 17, 15, 13, 12, 10, 14, 16, 18, 19}),
         months({139.5, 140, 124, 91.875, 48.4375, 16.875, 7.75, 0, 54, 99.2, 135, 170.5})},
    };
    for (const Fixture& f : fixtures) {
        const engine::month_values degree_days = engine::monthly_degree_days(f.tmax, f.tmin, f.base);
        for (std::size_t m = 1; m <= 12; ++m) EXPECT_NEAR(degree_days[m], f.by_hand[m], 1e-9) << f.place << ", month " << m;
    }
}

TEST(Thresholds, StrictlyBelowOrAbove)
{
    const engine::month_values t = months({16, 15.5, 15, 14.9, 14, 13, 13, 14, 15, 15.1, 16, 17});
    const auto below = engine::months_passing(t, engine::threshold_side::below, 15);
    const auto above = engine::months_passing(t, engine::threshold_side::above, 15);
    EXPECT_FALSE(below[0]);
    for (std::size_t m = 1; m <= 12; ++m) {
        EXPECT_EQ(below[m], t[m] < 15) << m;
        EXPECT_EQ(above[m], t[m] > 15) << m;
    }
    EXPECT_FALSE(below[3] || above[3]) << "a month at the threshold passes neither";
}

TEST(AgroIndices, OnePlaceFromItsEstimates)
{
    engine::place_estimates values{};
    values[1] = months({26, 26.5, 26, 25.5, 25, 24, 23.5, 24, 25, 26, 26.5, 27});
    values[2] = months({32, 32, 31, 30, 29, 28, 28, 29, 31, 32, 33, 33});
    values[3] = months({21, 21, 21, 21, 20, 19, 18, 18, 19, 20, 21, 21});
    engine::agro_settings settings;
    settings.thresholds = {{3, engine::threshold_side::below, 19}, {2, engine::threshold_side::above, 32}, {7}};
    const engine::agro_indices indices = engine::compute_agro_indices(values, -7.2, settings);

    double mean = 0;
    for (std::size_t m = 1; m <= 12; ++m) mean += values[1][m];
    EXPECT_DOUBLE_EQ(indices.annual_mean, mean / 12);
    EXPECT_EQ(indices.warmest_month, 12);
    EXPECT_EQ(indices.coldest_month, 7);
    EXPECT_DOUBLE_EQ(indices.amplitude, 3.5);

    const engine::month_values n = engine::monthly_day_lengths(-7.2);
    EXPECT_EQ(indices.day_length, n);
    EXPECT_GT(n[1], 12) << "January is the long month south of the equator";
    const engine::thornthwaite_etp etp = engine::thornthwaite(values[1], n);
    EXPECT_EQ(indices.etp.monthly, etp.monthly);
    EXPECT_NEAR(indices.etp.monthly[12], (-415.85 + 32.24 * 27 - 0.43 * 27 * 27) * n[12] / 12 * 31 / 30, 1e-9)
        << "December, at 27 °C, is a hot month";

    EXPECT_EQ(indices.degree_day_base, 10);
    EXPECT_DOUBLE_EQ(indices.degree_days[1], 31 * 16.5);
    double sum = 0;
    for (std::size_t m = 1; m <= 12; ++m) sum += indices.degree_days[m];
    EXPECT_DOUBLE_EQ(indices.annual_degree_days, sum);

    ASSERT_EQ(indices.passing.size(), 3u);
    const std::array<bool, 13> cool{false, false, false, false, false, false, false, true, true, false, false, false, false};
    const std::array<bool, 13> hot{false, false, false, false, false, false, false, false, false, false, false, true, true};
    EXPECT_EQ(indices.passing[0], cool);
    EXPECT_EQ(indices.passing[1], hot);
    EXPECT_EQ(indices.passing[2], (std::array<bool, 13>{})) << "a kind out of range passes in no month";
}

} // namespace
