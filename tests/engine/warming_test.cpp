// Tests of the warming scenario: its text in either decimal form, its range and the shift.
#include "engine/model/warming.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(Warming, ReadsEitherDecimalFormWithinItsRange)
{
    // Each row pairs a text with the expected degrees and, if the parse should fail, its error. On
    // an error the scenario stays at 0.
    struct row
    {
        const char* text;
        double celsius;
        std::optional<engine::warming_error> error;
    };
    using enum engine::warming_error;
    // Accepts a point or a comma, one sign, spaces, and a trailing "°C" or "°". The range is
    // inclusive, so 10 and −5 are accepted while 10.01 and −5.5 are not.
    for (const row& r : std::initializer_list<row>{{"0", 0, {}},
                                                   {"2.5", 2.5, {}},
                                                   {"2,5", 2.5, {}},
                                                   {"+3", 3, {}},
                                                   {" -2 ", -2, {}},
                                                   {"-0", 0, {}},
                                                   {"1,5 °C", 1.5, {}},
                                                   {"4°", 4, {}},
                                                   {"10", 10, {}},
                                                   {"-5", -5, {}},
                                                   {"10.01", 0, out_of_range},
                                                   {"-5,5", 0, out_of_range},
                                                   {"1e3", 0, out_of_range},
                                                   {"", 0, not_a_number},
                                                   {"dois", 0, not_a_number},
                                                   {"2,5,1", 0, not_a_number},
                                                   {"nan", 0, not_a_number},
                                                   {"°C", 0, not_a_number}}) {
        SCOPED_TRACE(r.text);
        const engine::warming_parse parsed = engine::parse_warming(r.text);
        EXPECT_EQ(parsed.error, r.error);
        EXPECT_EQ(parsed.scenario.celsius, r.celsius);
        // Every row that expects 0, including failed parses and "-0", must hold a positive zero.
        if (r.celsius == 0) {
            EXPECT_FALSE(std::signbit(parsed.scenario.celsius)); // "-0" is today's, no sign
        }
    }
    // The out-of-range message states the bounds with a decimal sign.
    EXPECT_EQ(engine::warming_error_text(engine::warming_error::out_of_range), "fica fora de -5 a +10 °C");
}

TEST(Warming, ShiftsEveryKindAndMonthAndSaysWhich)
{
    engine::place_estimates values{};
    // Each element gets a distinct value, 20 + kind + 0.1 × month; for example, kind 2, month 3
    // gives 22.3. A shift applied to the wrong element would show.
    for (std::size_t k = 1; k <= engine::kind_count; ++k)
        for (std::size_t m = 1; m <= engine::month_count; ++m) values[k][m] = 20.0 + double(k) + 0.1 * double(m);
    engine::place_estimates warmed = values;
    // warm adds the scenario's degrees to every element [1..kind_count][1..month_count].
    engine::warm(warmed, {2.5});
    for (std::size_t k = 1; k <= engine::kind_count; ++k)
        for (std::size_t m = 1; m <= engine::month_count; ++m) EXPECT_EQ(warmed[k][m], values[k][m] + 2.5);
    // Index 0 is outside the kinds and months, so warm leaves it alone.
    EXPECT_EQ(warmed[0][0], 0.0); // the unused elements stay

    // The label uses a decimal comma, an explicit sign and the unit, and "hoje" for no warming.
    // warming_number gives the bare number with a point.
    EXPECT_EQ(engine::warming_label({}), "hoje");
    EXPECT_EQ(engine::warming_label({2}), "+2 °C");
    EXPECT_EQ(engine::warming_label({2.5}), "+2,5 °C");
    EXPECT_EQ(engine::warming_label({-1}), "-1 °C");
    EXPECT_EQ(engine::warming_number({2.5}), "2.5");
    EXPECT_EQ(engine::warming_number({}), "0");
}

} // namespace
