// Tests of the text helpers: number parsing with a point whatever the locale, UTF-8 handling.
#include "engine/text/text.h"

#include <bit>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "engine/text/double_chars.h"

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
    // One sign at most, and only before the digits: "+-37.28" was once read as -37.28.
    {"PlusThenMinus", "+-37.28", std::nullopt},
    {"MinusThenPlus", "-+37.28", std::nullopt},
    {"TwoPluses", "++1", std::nullopt},
    {"SignAlone", "-", std::nullopt},
    {"PlusPoint", "+.5", 0.5},
    {"MinusZero", "-0", -0.0},
    {"SignedExponent", "-1.5e-2", -0.015},
    {"SignAfterSpace", " - 1", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParseNumber, testing::ValuesIn(parse_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The numbers of the data files and tables (digits, a point between digits, up to 15 digits) are
// read without the general conversion: the same double as that conversion gives, bit for bit,
// wherever the point lies, also past 15 digits where the general path takes over again.
TEST(ParseNumber, ShortDecimalsAreTheGeneralConversionsDouble)
{
    std::mt19937_64 random(29);
    for (int round = 0; round < 20000; ++round) {
        const int count = 1 + static_cast<int>(random() % 17);
        std::string text;
        for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
        if (random() % 4 != 0 && count > 1) text.insert(1 + random() % std::uint64_t(count - 1), 1, '.');
        double general = 0;
        const auto [end, ec] = engine::from_chars_double(text.data(), text.data() + text.size(), general);
        ASSERT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
        const std::optional<double> read = engine::parse_number(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(general)) << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*engine::parse_number("-" + text)),
                  std::bit_cast<std::uint64_t>(-general)) << text;
    }
    for (const char* text : {"999999999999999", "9999999999999999", "0.000000000000001", "4503599627370497",
                             "0.1", "0.3", "1.0", "123456.789012345", "1.", "007.50"}) {
        double general = 0;
        engine::from_chars_double(text, text + std::strlen(text), general);
        EXPECT_EQ(engine::parse_number(text), general) << text;
    }
}

// Tables whose fields are not kept apart by commas may write a decimal comma; a number written so
// is read as the same number written with a point, whatever its length.
TEST(ParseNumber, DecimalCommaWhereAllowed)
{
    using engine::decimal_mark;
    EXPECT_EQ(engine::parse_number("-44,5", decimal_mark::point_or_comma), -44.5);
    EXPECT_EQ(engine::parse_number("-44.5", decimal_mark::point_or_comma), -44.5);
    EXPECT_EQ(engine::parse_number("+-44,5", decimal_mark::point_or_comma), std::nullopt);
    EXPECT_EQ(engine::parse_number("1,5,0", decimal_mark::point_or_comma), std::nullopt);
    EXPECT_EQ(engine::parse_number("1.5,0", decimal_mark::point_or_comma), std::nullopt);
    EXPECT_EQ(engine::parse_number(",5", decimal_mark::point_or_comma), 0.5);
    const std::string digits(80, '1');
    const std::string point = "-3." + digits, comma = "-3," + digits;
    ASSERT_GT(comma.size(), 64u); // once refused past 63 characters, where the point form was read
    EXPECT_EQ(engine::parse_number(comma, decimal_mark::point_or_comma), engine::parse_number(point));
    EXPECT_TRUE(engine::parse_number(point).has_value());
}

// The range is checked on the double: 1e10 or 2^31 once went through a conversion to int first,
// which is undefined (the sanitizer build stops there).
TEST(ParseWholeNumber, RangeCheckedBeforeAnyConversion)
{
    EXPECT_EQ(engine::parse_whole_number("3", 0, 12), 3);
    EXPECT_EQ(engine::parse_whole_number("3.0", 0, 12), 3);
    EXPECT_EQ(engine::parse_whole_number("1e1", 0, 12), 10);
    EXPECT_EQ(engine::parse_whole_number("-0", 0, 12), 0);
    for (const char* text : {"1e10", "2147483648", "-2147483649", "-1e300", "12.5", "13", "-1", "nan", "+-1", ""})
        EXPECT_EQ(engine::parse_whole_number(text, 0, 12), std::nullopt) << text;
    EXPECT_EQ(engine::whole_number_in(std::numeric_limits<double>::infinity(), 0, 12), std::nullopt);
    EXPECT_EQ(engine::whole_number_in(std::numeric_limits<double>::quiet_NaN(), 0, 12), std::nullopt);
    EXPECT_EQ(engine::whole_number_in(2147483647.0, 0, INT_MAX), INT_MAX);
}

TEST(NameProblem, ControlCharactersAndLengthRefused)
{
    EXPECT_EQ(engine::name_problem("São Gonçalo do Amarante"), "");
    EXPECT_EQ(engine::name_problem(std::string(1000, 'x')), "");
    EXPECT_EQ(engine::name_problem(std::string(1000, 'x') + "é"), "o nome tem mais de 1000 caracteres");
    const std::pair<std::string, const char*> refused[] = {
        {"Patos\r\nLinha falsa", "(\\r)"},
        {"Patos\nLinha", "(\\n)"},
        {"Pa\ttos", "(\\t)"},
        {"\x1b]0;x\x07", "(\\x1B)"},
        {"Pa\xC2\x85tos", "(\\x85)"},
        {"Pa\xE2\x80\xA8tos", "(\\u2028)"},
        {std::string("Pa\0tos", 6), "(\\x00)"},
        {"Pa\x7Ftos", "(\\x7F)"},
    };
    for (const auto& [name, escape] : refused) {
        const std::string problem = engine::name_problem(name);
        EXPECT_EQ(problem.rfind("o nome tem um caractere de controle ", 0), 0u) << problem;
        EXPECT_NE(problem.find(escape), std::string::npos) << problem;
        EXPECT_EQ(problem.find_first_of("\r\n\t\x1b\x07"), std::string::npos) << "shown escaped: " << problem;
    }
}

TEST(Printable, EscapesWhatCouldSteerATerminal)
{
    EXPECT_EQ(engine::printable("Média ºC – ok"), "Média ºC – ok");
    EXPECT_EQ(engine::printable("a\r\nb\tc"), "a\\r\\nb\\tc");
    EXPECT_EQ(engine::printable("\x1b[2J\x1b]0;t\x07"), "\\x1B[2J\\x1B]0;t\\x07");
    EXPECT_EQ(engine::printable("\xC2\x9B"
                                "31m"),
              "\\x9B"
              "31m"); // the one-character CSI of C1
    EXPECT_EQ(engine::printable("a\xE2\x80\xA8"
                                "b"),
              "a\\u2028b");
    EXPECT_EQ(engine::printable("M\xE9"
                                "dia"),
              "M\\xE9"
              "dia"); // a byte that is no UTF-8
    EXPECT_EQ(engine::quoted_for_message(std::string(70, 'x')), "\"" + std::string(60, 'x') + "...\"");
    EXPECT_EQ(engine::quoted_for_message("ç\n", 1), "\"ç...\"");
}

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
    // What a spreadsheet on Windows writes in 0x80..0x9F: – “ ” € …, once read as control
    // characters; the five bytes that code page leaves out are read as Latin-1 reads them.
    EXPECT_EQ(engine::to_utf8("\x93Sert\xE3o\x94 \x96 \x80 5\x85"), "“Sertão” – € 5…");
    EXPECT_EQ(engine::to_utf8("a\x81\x8D\x8F\x90\x9D\xE9"), "a\u0081\u008D\u008F\u0090\u009Dé");
    EXPECT_EQ(engine::utf8_length("Média ºC"), 8u);
}

} // namespace
