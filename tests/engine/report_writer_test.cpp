// Tests of print zones and picture formats.
#include "engine/files/report_writer.h"

#include <gtest/gtest.h>

#include "engine/text/errors.h"
#include "test_support.h"

namespace {

using engine::sep;

// One row of the picture table: the row's name is what the test name and PrintTo show, and value
// formatted through picture must give exactly expected.
struct picture_case
{
    const char* name;
    double value;
    const char* picture;
    const char* expected;
};

// gtest picks up this overload for picture_case, so a failing row is printed by its name instead
// of as a dump of the struct's bytes.
void PrintTo(const picture_case& c, std::ostream* os)
{
    *os << c.name;
}

class Picture : public testing::TestWithParam<picture_case>
{
};

TEST_P(Picture, FormatsTheValue)
{
    const picture_case& c = GetParam();
    EXPECT_EQ(engine::format_picture(c.value, c.picture), c.expected);
}

// As the rows show, "#" adds a digit only when needed and "0" always adds one ("#00" gives "03"),
// and a value longer than its picture is not cut. 0.125 and 0.375 are exact halves in binary and
// go to the even digit, while 2.675 is stored just below the half and goes down. -0.001 rounds to
// zero and loses its minus.
const picture_case picture_cases[] = {
    {"Year", 1950, "###0", "1950"},
    {"MonthPadded", 3, "#00", "03"},
    {"MonthTwoDigits", 12, "#00", "12"},
    {"SeriesRounds", 26.456, "###0.00", "26.46"},
    {"SeriesWholeNumber", 5, "###0.00", "5.00"},
    {"LongitudeNegative", -45.2, "###00.00", "-45.20"},
    {"LatitudePadded", -7.2, "###00.00", "-07.20"},
    {"AltitudePadded", 120, "###0000.00", "0120.00"},
    {"AltitudeFull", 1200, "###0000.00", "1200.00"},
    {"LeadingSpacesKept", 26.456, "  ####00.00", "  26.46"},
    {"MinusAfterLeadingSpaces", -5.2, "  ####00.00", "  -05.20"},
    {"MoreDigitsThanThePicture", 123456.789, "#00.00", "123456.79"},
    {"HalfRoundsAsTheBinaryValue", 0.125, "###0.00", "0.12"},
    {"HalfAboveInBinary", 2.675, "###0.00", "2.67"},
    {"OtherHalf", 0.375, "###0.00", "0.38"},
    {"ZeroGetsNoSign", -0.001, "###0.00", "0.00"},
    {"NoRequiredIntegerDigit", 0.5, "#.00", ".50"},
    {"NoPointRoundsToInteger", 2.5, "###0", "2"},
    {"TrailingLiteral", 7, "#0 m", "7 m"},
};

// The generator turns each row's name into the test's name, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Picture, testing::ValuesIn(picture_cases),
                         [](const auto& row) { return std::string(row.param.name); });

class ReportWriter : public test_support::temp_dir_test
{
};

TEST_F(ReportWriter, ZonesJoinsAndLineEndsCountCharacters)
{
    {
        engine::report_writer out(dir / "r.txt");
        // "Localidade: " is 12 characters, so the zone pads it to column 14, where "Nome" starts;
        // zones are 14 columns wide and counted from 0.
        out.print({{"Localidade: ", sep::zone}, {"Nome", sep::end}});
        // The coordinates of (-45.2, -7.2, 120), then " " and a zone: the space at 35, the next item at 42.
        out.print({{engine::format_picture(-45.2, "###00.00"), sep::zone},
                   {engine::format_picture(-7.2, "###00.00"), sep::zone},
                   {engine::format_picture(120, "###0000.00"), sep::join}});
        // 35 is traced as "-45.20" (6) zoned to 14, "-07.20" to 20 zoned to 28, then "0120.00" (7)
        // joined with no padding.
        EXPECT_EQ(out.column(), 35);
        out.print({{" ", sep::zone}, {"X", sep::end}});
        // Columns count characters: "Média" is five, so the zone still ends at 14.
        out.print({{"Média ºC", sep::zone}, {"Y", sep::end}});
        // From a zone start a zone moves a whole zone on.
        out.print({{"12345678901234", sep::zone}, {"Z", sep::end}});
        // With nothing printed since the last line end, this writes a bare "\r\n", the empty last
        // line expected below.
        out.print_line_end();
        // The file is only read after close, since a writer left without close keeps the old
        // report.
        out.close();
    }
    EXPECT_EQ(test_support::read_file(dir / "r.txt"), "Localidade:   Nome\r\n"
                                                      "-45.20        -07.20        0120.00       X\r\n"
                                                      "Média ºC      Y\r\n"
                                                      "12345678901234              Z\r\n"
                                                      "\r\n");
}

TEST_F(ReportWriter, OpenFailsWhereTheFileCannotBeCreated)
{
    // A path whose parent folders do not exist, then the test folder itself as the path, must both
    // fail as the writer is built.
    EXPECT_THROW(engine::report_writer(dir / "no" / "such" / "folder.txt"), engine::data_error);
    EXPECT_THROW(engine::report_writer{dir}, engine::data_error);
}

TEST_F(ReportWriter, WriteFailureIsReportedAndLeavesNoFile)
{
    // Sixteen lines of 8192 bytes go far past the 4096 given to the limit, so a write or the close
    // must throw.
    const test_support::file_size_limit full_disk(4096);
    const std::string line(8192, 'x');
    EXPECT_THROW(
        {
            engine::report_writer out(dir / "r.txt");
            for (int i = 0; i < 16; ++i) out.print({{line, sep::end}});
            out.close();
        },
        engine::data_error);
    // Neither the report nor any file written on the way to it may remain.
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "the cut-off file was left behind";
}

} // namespace
