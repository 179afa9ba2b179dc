// Tests of the number reading and writing of the data tools.
#include "tools/number_text.h"

#include <charconv>
#include <gtest/gtest.h>

#include "tools/tool_error.h"

namespace {

using data_tools::fixed_text;
using data_tools::optional_number;
using data_tools::shortest_text;

TEST(ShortestText, ReadsBackAsTheSameDouble)
{
    // The values mix long fractions, a tiny number and whole numbers; each must read back through
    // from_chars to exactly the same double.
    for (const double v : {0.1, -45.2, 1e-7, 39.280923724969476, -0.005092329737909286, 1200.0, 2.0 / 3}) {
        const std::string text = shortest_text(v);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, v) << text;
        // Numbers never use a comma as the decimal mark.
        EXPECT_EQ(text.find(','), std::string::npos);
    }
    // Negative zero is written as "0".
    EXPECT_EQ(shortest_text(-0.0), "0");
    EXPECT_EQ(shortest_text(1200), "1200");
    // The shortest digits are written out in plain decimal, however small the value.
    EXPECT_EQ(shortest_text(-3.023542238342866e-06), "-0.000003023542238342866") << "no exponent";
}

TEST(FixedText, RoundsToTheDecimalsWithoutANegativeZero)
{
    EXPECT_EQ(fixed_text(0.2226, 3), "0.223");
    EXPECT_EQ(fixed_text(-1.5, 2), "-1.50");
    // -0.0004 rounds to zero at three decimals and loses its minus sign.
    EXPECT_EQ(fixed_text(-0.0004, 3), "0.000");
    EXPECT_EQ(fixed_text(-0.0, 2), "0.00");
}

TEST(OptionalNumber, EmptyIsNothingAndGarbageIsAnError)
{
    EXPECT_FALSE(optional_number("", "x"));
    EXPECT_FALSE(optional_number("   ", "x"));
    EXPECT_EQ(optional_number(" 12.5 ", "x"), 12.5);
    EXPECT_EQ(optional_number(".2", "x"), 0.2);
    EXPECT_EQ(optional_number("+3", "x"), 3);
    // Units, commas, a second point, nan and inf are refused rather than read in part.
    for (const char* bad : {"abc", "1,5", "1.2.3", "nan", "inf", "12 m"})
        EXPECT_THROW(optional_number(bad, "field"), data_tools::tool_error) << bad;
    // Unlike optional_number, required_number refuses empty text.
    EXPECT_THROW(data_tools::required_number("", "field"), data_tools::tool_error);
}

} // namespace
