// Tests of the text helpers: number parsing with a point whatever the locale, UTF-8 handling.
#include "engine/text.h"

#include <clocale>
#include <optional>

#include <gtest/gtest.h>

namespace {

struct parse_case
{
    const char* name;
    const char* text;
    std::optional<double> expected;
};

void PrintTo(const parse_case& c, std::ostream* os)
{
    *os << c.name;
}

class ParseNumber : public testing::TestWithParam<parse_case>
{
};

TEST_P(ParseNumber, ReadsWholeTextOrNothing)
{
    const parse_case& c = GetParam();
    EXPECT_EQ(engine::parse_number(c.text), c.expected);
}

const parse_case parse_cases[] = {
    {"Negative", "-44.5", -44.5},
    {"SpacesAround", "  550  ", 550},
    {"LeadingPlus", "+1.5", 1.5},
    {"PointOnly", ".5", 0.5},
    {"Exponent", "1e2", 100},
    {"Empty", "", std::nullopt},
    {"Letters", "abc", std::nullopt},
    {"TrailingLetters", "12abc", std::nullopt},
    {"DecimalComma", "-44,5", std::nullopt},
    {"TwoPoints", "1.2.3", std::nullopt},
    {"TwoSigns", "--1", std::nullopt},
    {"Infinity", "inf", std::nullopt},
    {"NotANumber", "nan", std::nullopt},
    {"OutOfRange", "1e999", std::nullopt},
    {"InnerSpace", "1 2", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParseNumber, testing::ValuesIn(parse_cases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ParseNumber, IgnoresTheUserLocale)
{
    // A locale with a decimal comma, when the machine has one; the C locale otherwise.
    const char* set = std::setlocale(LC_NUMERIC, "pt_BR.UTF-8");
    EXPECT_EQ(engine::parse_number("-37.5"), -37.5);
    EXPECT_EQ(engine::format_shortest(-37.5), "-37.5");
    if (set) std::setlocale(LC_NUMERIC, "C");
}

TEST(Utf8, ValidatesConvertsAndCounts)
{
    EXPECT_TRUE(engine::is_valid_utf8("Média ºC"));
    EXPECT_FALSE(engine::is_valid_utf8("M\xE9"
                                       "dia"));
    EXPECT_FALSE(engine::is_valid_utf8("\xC0\xAF"));     // overlong
    EXPECT_FALSE(engine::is_valid_utf8("\xED\xA0\x80")); // surrogate
    EXPECT_FALSE(engine::is_valid_utf8("\xE2\x82"));     // cut short
    EXPECT_EQ(engine::to_utf8("M\xE9"
                              "dia \xBA"),
              "Média º");
    EXPECT_EQ(engine::to_utf8("Média"), "Média");
    EXPECT_EQ(engine::utf8_length("Média ºC"), 8u);
}

} // namespace
