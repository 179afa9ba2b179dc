// Tests of the fixed-decimal formatter: named cases, then printf as the oracle over many doubles.
#include "engine/text/fixed_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string fixed(double value, int decimals)
{
    // Every call here uses at most 20 decimals; format_fixed returns the length it wrote, and the
    // string is built from exactly that many bytes.
    char buf[engine::max_fixed_size(40)];
    return std::string(buf, engine::format_fixed(buf, value, decimals));
}

std::string printf_fixed(double value, int decimals)
{
    // The extra byte holds the NUL that snprintf always writes after the text.
    char buf[engine::max_fixed_size(40) + 1];
    const int size = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return std::string(buf, static_cast<std::size_t>(size));
}

struct fixed_case
{
    const char* name;
    double value;
    int decimals;
    const char* expected;
};

// GoogleTest uses this overload to show a failing parameter by its name instead of as raw bytes.
void PrintTo(const fixed_case& c, std::ostream* os)
{
    *os << c.name;
}

class FixedFormat : public testing::TestWithParam<fixed_case>
{
};

TEST_P(FixedFormat, WritesWhatPrintfWrites)
{
    const fixed_case& c = GetParam();
    EXPECT_EQ(fixed(c.value, c.decimals), c.expected);
    // Holding the expected text against the platform printf as well means a mistyped case fails on
    // its own line, apart from the formatter.
    EXPECT_EQ(printf_fixed(c.value, c.decimals), c.expected) << "the case itself is wrong";
}

// 2^52: from here up, consecutive doubles are a whole unit or more apart, so no fraction is held.
const double two_to_52 = 4503599627370496.0;

// 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit; 2.675 is
// held just below its half and rounds down, and adding 4e-16 to 1.005 pushes it just above.
const fixed_case fixed_cases[] = {
    {"Temperature", 26.456, 2, "26.46"},
    {"ExactEighthGoesToEven", 0.125, 2, "0.12"},
    {"ExactThreeEighthsGoesToEven", 0.375, 2, "0.38"},
    {"HalfHeldBelowRoundsDown", 2.675, 2, "2.67"},
    {"HalfHeldAboveRoundsUp", 1.005 + 4e-16, 2, "1.01"},
    {"HalvesToEvenIntegers", 2.5, 0, "2"},
    {"OddHalfUp", 3.5, 0, "4"},
    {"NegativeRoundsTheMagnitude", -7.2, 2, "-7.20"},
    {"NegativeThatRoundsToZeroKeepsItsSign", -0.001, 2, "-0.00"},
    {"NegativeZero", -0.0, 1, "-0.0"},
    {"NoDecimalsNoPoint", 120.4, 0, "120"},
    {"CarryIntoANewDigit", 9.995000001, 2, "10.00"},
    {"Subnormal", 5e-324, 3, "0.000"},
    {"NearTheEndOfTheFastPath", two_to_52 / 100 - 0.5, 2, "45035996273704.46"},
    {"PastTheFastPath", two_to_52, 2, "4503599627370496.00"},
    {"HugeHeldInexactly", 1e23, 1, "99999999999999991611392.0"},
    {"ManyDecimals", 0.1, 20, "0.10000000000000000555"},
    {"Infinity", std::numeric_limits<double>::infinity(), 2, "inf"},
    {"MinusInfinity", -std::numeric_limits<double>::infinity(), 2, "-inf"},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), 2, "nan"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FixedFormat, testing::ValuesIn(fixed_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// Any bits and any count of decimals, then the halves where the rounding decides and a bit either
// side of them: every text is printf's.
TEST(FixedFormatSweep, EqualsPrintfOverRandomDoublesAndTheirHalves)
{
    // A fixed seed makes every run compare the same doubles, so a failure can be reproduced.
    std::mt19937_64 random(20240607);
    std::uniform_real_distribution<double> ordinary(-2000, 2000);
    int compared = 0;
    // A failing ASSERT_EQ returns only from this lambda; it skips ++compared, so the final count
    // also shows the failure.
    const auto check = [&](double value, int decimals) {
        ASSERT_EQ(fixed(value, decimals), printf_fixed(value, decimals)) << "value " << value << ", " << decimals;
        ++compared;
    };
    for (int i = 0; i < 200000; ++i) {
        const int decimals = static_cast<int>(random() % 20);
        // Raw 64-bit patterns reach NaNs, infinities, subnormals and huge values that the uniform
        // range never gives.
        const std::uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        check(any, decimals);
        const double scale = std::pow(10.0, decimals % 8);
        // Example: with 2 decimals and a draw of 12.3456, floor(1234.56) + 0.5 = 1234.5, over 100
        // gives 12.345, the double nearest a decimal half at the rounding digit.
        const double half = (std::floor(ordinary(random) * scale) + 0.5) / scale;
        check(half, decimals % 8);
        // The neighbouring doubles on each side of that half must round away from it in the same
        // way printf rounds them.
        check(std::nextafter(half, 1e9), decimals % 8);
        check(std::nextafter(half, -1e9), decimals % 8);
    }
    // 200000 iterations, with four checks each.
    EXPECT_EQ(compared, 800000);
}

} // namespace
