// Tests of the stand-in for the double overloads of <charconv>: the standard library is the oracle,
// for named cases (powers of two, where the shortest text is hardest to find; the ends of the
// range; texts that stop early) and for many random doubles and texts.
#include "engine/text/double_chars.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace stand_in = engine::charconv_stand_in;

// A shortest text needs far fewer characters; only the fixed texts of huge values, up to 309
// integer digits, come near this size.
constexpr std::size_t buffer_size = 1200; // the longest fixed text below: 309 digits and 800 decimals

// Writes value in the shortest form that reads back, through either implementation, into a buffer
// of NULs, then cuts the string at the returned end pointer so both results compare as plain
// strings.
std::string shortest(double value, bool use_stand_in)
{
    std::string text(buffer_size, '\0');
    const auto r = use_stand_in ? stand_in::to_chars_shortest(text.data(), text.data() + text.size(), value)
                                : std::to_chars(text.data(), text.data() + text.size(), value);
    // On an error std::to_chars returns the end of the range as ptr, so the whole buffer would
    // come back; this expectation marks the test failed instead.
    EXPECT_EQ(r.ec, std::errc());
    // r.ptr - data() is the count of characters written, never more than buffer_size.
    text.resize(static_cast<std::size_t>(r.ptr - text.data()));
    return text;
}

// The same as shortest, but with exactly decimals digits after the point, as
// std::chars_format::fixed with that precision gives.
std::string fixed(double value, int decimals, bool use_stand_in)
{
    std::string text(buffer_size, '\0');
    const auto r =
        use_stand_in ? stand_in::to_chars_fixed(text.data(), text.data() + text.size(), value, decimals)
                     : std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    EXPECT_EQ(r.ec, std::errc());
    text.resize(static_cast<std::size_t>(r.ptr - text.data()));
    return text;
}

// What a read gives: how far it went, its error and the bits of the value (left as it was on error).
struct read_result
{
    // Characters consumed: std::from_chars returns the start of the text as ptr when nothing
    // matches, so 0 means no number was found.
    std::ptrdiff_t length;
    std::errc ec;
    // The value is compared by its bits, so -0.0 and 0.0 differ and a NaN equals a NaN with the
    // same bits, which comparing doubles with == would not give.
    std::uint64_t bits;
    // Member-wise equality lets one EXPECT_EQ check length, error and value together.
    bool operator==(const read_result&) const = default;
};

read_result read(const std::string& text, bool use_stand_in)
{
    // The standard leaves value unmodified on invalid_argument and result_out_of_range, so both
    // readers must keep this same value for the bits to match.
    double value = 12345.678; // kept on an error
    const auto r = use_stand_in ? stand_in::from_chars_double(text.data(), text.data() + text.size(), value)
                                : std::from_chars(text.data(), text.data() + text.size(), value);
    return {r.ptr - text.data(), r.ec, std::bit_cast<std::uint64_t>(value)};
}

// Checks the shortest form and six fixed precisions; std::hexfloat prints the exact double on
// failure, so the case can be rebuilt.
void expect_writes_alike(double value)
{
    EXPECT_EQ(shortest(value, true), shortest(value, false)) << std::hexfloat << value;
    // 0 rounds to an integer, 17 reaches the last significant digits, and 30 asks for digits of
    // the exact binary value, as 0.1 gives 0.100000000000000005551115123126.
    for (const int decimals : {0, 1, 2, 5, 17, 30})
        EXPECT_EQ(fixed(value, decimals, true), fixed(value, decimals, false)) << std::hexfloat << value;
}

TEST(DoubleCharsStandIn, WritesNamedValuesAsTheStandardLibrary)
{
    // Signed zeros and NaNs, the smallest subnormal and normal, the largest finite value, 2^53 + 1
    // (not a double, it rounds to 2^53), 1e21 to 1e23 where the exponent form may take over, and
    // 0.125 and 0.375, exact ties at two decimals where only the rounding rule decides.
    const double named[] = {0.0,
                            -0.0,
                            1.0,
                            -1.5,
                            0.1,
                            0.001,
                            1e-4,
                            1.5e-5,
                            100,
                            123456,
                            1e15,
                            1e16,
                            1e21,
                            1e22,
                            1e23,
                            123456789012345680000.0,
                            9007199254740993.0,
                            5e-324,
                            2.2250738585072014e-308,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN(),
                            27.825,
                            0.125,
                            0.375,
                            -35.88386,
                            -7.2215};
    for (const double value : named) expect_writes_alike(value);
}

TEST(DoubleCharsStandIn, WritesEveryPowerOfTwoAsTheStandardLibrary)
{
    // Below a power of two the doubles lie twice as close as above it: the nearest decimal of a
    // length can miss there while the next one reads back.
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
        // ldexp gives each power exactly, from the smallest subnormal 2^-1074 up to 2^1023.
        const double value = std::ldexp(1.0, exponent);
        EXPECT_EQ(shortest(value, true), shortest(value, false)) << "2^" << exponent;
        // nextafter toward zero gives the double just below; for 2^-1074 that is 0.0.
        EXPECT_EQ(shortest(std::nextafter(value, 0.0), true), shortest(std::nextafter(value, 0.0), false))
            << "below 2^" << exponent;
    }
}

TEST(DoubleCharsStandIn, WritesRandomDoublesAsTheStandardLibrary)
{
    // A fixed seed makes a failing draw repeat on every run.
    std::mt19937_64 random(20230);
    std::uniform_real_distribution<double> temperature(-60, 60);
    for (int i = 0; i < 20000; ++i) {
        // mt19937_64 yields 64 random bits, so every sign, exponent and mantissa occurs,
        // subnormals and infinities included.
        double value = std::bit_cast<double>(random()); // any bits: every exponent
        // NaN patterns, those with all 11 exponent bits set and a nonzero mantissa, are swapped
        // for an ordinary value.
        if (std::isnan(value)) value = 0.5;
        EXPECT_EQ(shortest(value, true), shortest(value, false)) << std::hexfloat << value;
        const double everyday = temperature(random);
        EXPECT_EQ(shortest(everyday, true), shortest(everyday, false)) << std::hexfloat << everyday;
        // 0 to 20 decimals.
        const int decimals = static_cast<int>(random() % 21);
        EXPECT_EQ(fixed(everyday, decimals, true), fixed(everyday, decimals, false)) << std::hexfloat << everyday;
        // Two decimals of arbitrary doubles include values up to about 1.8e308, written with 309
        // integer digits.
        EXPECT_EQ(fixed(value, 2, true), fixed(value, 2, false)) << std::hexfloat << value;
    }
}

TEST(DoubleCharsStandIn, ReportsATooSmallBuffer)
{
    char text[4];
    // "-12.5" needs 5 characters and only 4 fit.
    EXPECT_EQ(stand_in::to_chars_shortest(text, text + sizeof text, -12.5).ec, std::errc::value_too_large);
    // "1.500" needs 5 characters.
    EXPECT_EQ(stand_in::to_chars_fixed(text, text + sizeof text, 1.5, 3).ec, std::errc::value_too_large);
    // "1.50" fills the 4 characters exactly, so a text that just fits is not refused.
    EXPECT_EQ(stand_in::to_chars_fixed(text, text + sizeof text, 1.5, 2).ec, std::errc());
}

TEST(DoubleCharsStandIn, ReadsNamedTextsAsTheStandardLibrary)
{
    // Texts that stop early ("1e", "infinit", "nan(") must stop at the same place; the
    // std::from_chars overload used here takes no leading '+', no space and no "0x" prefix; the
    // pairs near 2.47e-324 and 1.797e308 lie on either side of half the smallest subnormal and of
    // the halfway point above the largest finite value; the long texts have more digits than a
    // double holds.
    const std::vector<std::string> texts = {"0",
                                            "-0",
                                            "1.5",
                                            "-44.5",
                                            ".5",
                                            "5.",
                                            "1e2",
                                            "1E-2",
                                            "1e+2",
                                            "1e",
                                            "1e+",
                                            "1ex",
                                            ".e5",
                                            ".",
                                            "-",
                                            "-.5",
                                            "",
                                            "+1",
                                            " 1",
                                            "0x1p3",
                                            "inf",
                                            "-INF",
                                            "infinity",
                                            "infinit",
                                            "nan",
                                            "-nan",
                                            "nan(abc_1)",
                                            "nan(",
                                            "nan(a",
                                            "1e-400",
                                            "1e400",
                                            "-1e400",
                                            "4e-320",
                                            "2.4703282292062327e-324",
                                            "2.4703282292062328e-324",
                                            "1.7976931348623157e308",
                                            "1.7976931348623159e308",
                                            "00012.50e-1x",
                                            "12abc",
                                            "1.2.3",
                                            "--1",
                                            "-44,5",
                                            "0.1000000000000000055511151231257827021181583404541015625",
                                            std::string(400, '9') + ".5e-380",
                                            "3.14159265358979323846264338327950288419716939937510",
                                            "1" + std::string(30, '0') + "e-30"};
    // The quoted text in the message shows empty texts and trailing characters.
    for (const std::string& text : texts) EXPECT_EQ(read(text, true), read(text, false)) << '"' << text << '"';
}

TEST(DoubleCharsStandIn, ReadsRandomTextsAsTheStandardLibrary)
{
    // Fixed seed: the same texts on every run.
    std::mt19937_64 random(4711);
    for (int i = 0; i < 20000; ++i) {
        double value = std::bit_cast<double>(random());
        // Infinities and NaNs are swapped for 1/3, so each text is a finite number.
        if (!std::isfinite(value)) value = 1.0 / 3;
        const int decimals = static_cast<int>(random() % 25);
        // Three texts per draw, all written by the standard library: the shortest form, a fixed
        // form, and a fixed form of a value with magnitude below 1000 given an exponent from -350
        // to 349, which drives reads toward overflow and underflow.
        for (const std::string& text : {shortest(value, false), fixed(value, decimals, false),
                                        fixed(std::fmod(value, 1000.0), decimals, false) + "e" +
                                            std::to_string(static_cast<int>(random() % 700) - 350)})
            EXPECT_EQ(read(text, true), read(text, false)) << '"' << text << '"';
    }
}

} // namespace
