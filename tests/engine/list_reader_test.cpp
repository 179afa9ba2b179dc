// Tests of the list reader: items, names, raw reads, line ends, encodings and failures.
#include "engine/files/list_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/errors.h"
#include "engine/text/text.h"
#include "test_support.h"

namespace {

using test_support::write_file;

// Reads with a list of operations: 'i' next item, 'n' next number, 't' next text, '3' raw(3).
// Numbers come back in their shortest form, texts in brackets.
std::vector<std::string> read_ops(const std::filesystem::path& path, std::string_view ops)
{
    // One reader serves the whole op string, so each op starts where the previous one stopped. Any
    // character other than the four listed falls through the switch and reads nothing.
    engine::list_reader in(path);
    std::vector<std::string> out;
    for (const char op : ops) {
        switch (op) {
        case 'i': {
            const engine::list_value v = in.next_item();
            // Texts are bracketed so an empty name shows as "[]" and stays distinct from a number
            // or from a missing entry.
            out.push_back(v.is_number ? engine::format_shortest(v.number) : "[" + v.text + "]");
            break;
        }
        case 'n':
            out.push_back(engine::format_shortest(in.next_number()));
            break;
        case 't':
            out.push_back("[" + in.next_text() + "]");
            break;
        case '3':
            // Angle brackets make raw bytes visible as they stand, including spaces, e.g. "<   >"
            // when raw(3) lands on three blanks.
            out.push_back("<" + in.raw(3) + ">");
            break;
        }
    }
    return out;
}

// Joins times copies of text and gives an empty string when times is zero or less. It builds the
// 1000-character run of four-byte characters below.
std::string repeated(std::string_view text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// One row per test: name becomes the test name, content is written to the file, ops is the string
// given to read_ops, and expected holds one entry per op.
struct read_case
{
    const char* name;
    std::string content;
    const char* ops;
    std::vector<std::string> expected;
};

// Found by gtest through argument lookup, so a failing row prints its name instead of its raw
// bytes.
void PrintTo(const read_case& c, std::ostream* os)
{
    *os << c.name;
}

class ListReaderReads : public test_support::temp_dir_test, public testing::WithParamInterface<read_case>
{
};

TEST_P(ListReaderReads, GivesItemsInOrder)
{
    const read_case& c = GetParam();
    write_file(dir / "list.txt", c.content);
    EXPECT_EQ(read_ops(dir / "list.txt", c.ops), c.expected);
}

// Each row is traced through the reader. For example, in RawAfterLastNumberTakesNextLineStart,
// three numbers are read, then raw(3) passes the trailing spaces and CR LF and takes "456". In
// NumberOfTheLongestLength, "0." plus 998 fives is exactly 1000 characters, the longest a number
// may be.
const read_case read_cases[] = {
    {"HelpExamplePointFile",
     "      02\r\n      -45.2   -7.2    120  Nome do posto1\r\n      -35.8 -10.7  1200  Nome do posto2\r\n",
     "nnnninnni",
     {"2", "-45.2", "-7.2", "120", "[Nome do posto1]", "-35.8", "-10.7", "1200", "[Nome do posto2]"}},
    {"RawAfterLastNumberTakesNextLineStart", "1 2 3   \r\n456 7\r\n", "nnn3n", {"1", "2", "3", "<456>", "7"}},
    {"RawTakesSpacesAsTheyStand", "9\r\n   5\r\n", "n3n", {"9", "<   >", "5"}},
    {"RawAfterLastItemWithLfLineEnds", "JAN 1 2\nFEV 3 4\n", "3nn3nn", {"<JAN>", "1", "2", "<FEV>", "3", "4"}},
    {"RawKeepsAccentedLettersWhole", "SÃO 1\n", "3n", {"<SÃO>", "1"}},
    {"LoneCarriageReturnEndsALine", "1\r2 x\r", "ni", {"1", "2"}},
    {"BlankLinesBeforeAnItemAreSkipped", "3\r\n\r\n   \r\n4\r\n", "nn", {"3", "4"}},
    {"TabsSeparateItems", "1\t2\t\tNome\r\n", "nnt", {"1", "2", "[Nome]"}},
    {"TextRunsToLineEndWithoutTrailingSpaces", "Nome com espaços   \r\n7\r\n", "in", {"[Nome com espaços]", "7"}},
    {"NumberFormsWithPointAndSign", "-.5 .25 5. 1e3 -0\r\n", "nnnnn", {"-0.5", "0.25", "5", "1000", "-0"}},
    {"NameMayBeginWithDigits", "1 2 13 de Maio\r\n", "nnt", {"1", "2", "[13 de Maio]"}},
    {"NameIsEmptyWhenTheLineEndsFirst", "1 2\r\n3 4 Nome\r\n", "nntnnt", {"1", "2", "[]", "3", "4", "[Nome]"}},
    {"LastItemWithoutLineEnd", "1 2 Nome", "nnt", {"1", "2", "[Nome]"}},
    {"Latin1NameIsConverted", std::string("1 Cear\xE1\r\n"), "nt", {"1", "[Ceará]"}},
    {"Utf8NameIsKept", "1 Ceará\r\n", "nt", {"1", "[Ceará]"}},
    // The longest items taken: 1000 characters, however many bytes they take, trailing blanks aside.
    {"NameOfTheLongestLength", "1 " + std::string(1000, 'a') + "\r\n", "nt", {"1", "[" + std::string(1000, 'a') + "]"}},
    {"LongestNameOfFourByteCharacters", repeated("🌡", 1000), "t", {"[" + repeated("🌡", 1000) + "]"}},
    {"LongestNameFollowedByManyBlanks",
     std::string(1000, 'b') + std::string(5000, ' ') + "\r\n7",
     "tn",
     {"[" + std::string(1000, 'b') + "]", "7"}},
    {"NumberOfTheLongestLength", "0." + std::string(998, '5') + "\r\n", "n", {"0.5555555555555556"}},
};

// Test names come from the row names, so those names must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ListReaderReads, testing::ValuesIn(read_cases),
                         [](const auto& row) { return std::string(row.param.name); });

struct failure_case
{
    const char* name;
    std::string content;
    const char* ops;
};

void PrintTo(const failure_case& c, std::ostream* os)
{
    *os << c.name;
}

class ListReaderFails : public test_support::temp_dir_test, public testing::WithParamInterface<failure_case>
{
};

TEST_P(ListReaderFails, ThrowsDataError)
{
    const failure_case& c = GetParam();
    write_file(dir / "list.txt", c.content);
    EXPECT_THROW(read_ops(dir / "list.txt", c.ops), engine::data_error);
}

// Each row must throw data_error at some op. The too-long rows are one character past the 1000 of
// the matching read_cases rows: "1 " then 1001 letters, or "0." then 999 fives. NulInsideANumber
// passes the length 5 so the string keeps the NUL and the bytes after it.
const failure_case failure_cases[] = {
    {"EmptyFile", "", "i"},
    {"OnlySpacesAndLineEnds", "   \r\n  \r\n", "n"},
    {"PastTheLastItem", "1 2\r\n", "nnn"},
    {"RawPastTheEnd", "1\r\nJA", "n3"},
    {"TwoPoints", "1.2.3\r\n", "n"},
    {"TwoMinusSigns", "--5\r\n", "n"},
    {"MinusAlone", "- 5\r\n", "n"},
    {"DecimalComma", "-45,2\r\n", "n"},
    {"TextWhereANumberBelongs", "Nome\r\n", "n"},
    {"NulInsideANumber", std::string("1\0002\r\n", 5), "n"},
    // Once a 10 MB name without a line end was read whole, and froze the window that showed it.
    {"NameOneCharacterTooLong", "1 " + std::string(1001, 'a') + "\r\n", "nt"},
    {"TextItemOneCharacterTooLong", std::string(1001, 'a') + "\r\n", "i"},
    {"Latin1NameOneCharacterTooLong", "1 " + std::string(1001, '\xE1') + "\r\n", "nt"},
    {"NumberOneCharacterTooLong", "0." + std::string(999, '5') + "\r\n", "n"},
    {"TenMegabyteNameWithoutLineEnd", "1 " + std::string(10'000'000, 'n'), "nt"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ListReaderFails, testing::ValuesIn(failure_cases),
                         [](const auto& row) { return std::string(row.param.name); });

class ListReader : public test_support::temp_dir_test
{
};

TEST_F(ListReader, OpenFailsForMissingFileAndDirectory)
{
    EXPECT_THROW(engine::list_reader(dir / "missing.txt"), engine::data_error);
    // Braces are needed here: with parentheses, list_reader(dir) would declare a variable named
    // dir instead of constructing a reader from the folder.
    EXPECT_THROW(engine::list_reader{dir}, engine::data_error);
}

TEST_F(ListReader, WholeNumberMustBeInRange)
{
    // Traced against the calls below. "02" gives 2, which is in range. -1 is below 0. 2.5 is not
    // whole. 7 is above 5. Each failing item is still consumed, so every call moves to the next
    // line.
    write_file(dir / "n.txt", "      02\r\n-1\r\n2.5\r\n7\r\n");
    engine::list_reader in(dir / "n.txt");
    EXPECT_EQ(in.next_integer(0, 10), 2);
    EXPECT_THROW(in.next_integer(0, 10), engine::data_error);
    EXPECT_THROW(in.next_integer(0, 10), engine::data_error);
    EXPECT_THROW(in.next_integer(0, 5), engine::data_error);
}

TEST_F(ListReader, ClosesItsFileOnDestructionAndClose)
{
    write_file(dir / "n.txt", "1 2\r\n");
    // Counts descriptors before, during and after, so the reader must hold exactly one while open
    // and none after close().
    const int before = test_support::open_descriptor_count();
    {
        engine::list_reader in(dir / "n.txt");
        EXPECT_EQ(test_support::open_descriptor_count(), before + 1);
        in.close();
        EXPECT_EQ(test_support::open_descriptor_count(), before);
    }
    // The third next_number throws past the last item. The reader is destroyed during unwinding,
    // and its descriptor must be gone then too.
    try {
        engine::list_reader in(dir / "n.txt");
        in.next_number();
        in.next_number();
        in.next_number();
    } catch (const engine::data_error&) {
    }
    EXPECT_EQ(test_support::open_descriptor_count(), before);
}

} // namespace

namespace {

TEST_F(ListReader, ErrorMessageQuotesOnlyTheStartOfALongItem)
{
    // This is a 10 MiB item with no blank in it.
    write_file(dir / "long.txt", std::string(10 * 1024 * 1024, 'x') + "\r\n");
    engine::list_reader in(dir / "long.txt");
    try {
        in.next_number();
        FAIL() << "a text where a number belongs must fail";
    } catch (const engine::data_error& error) {
        // The message must stay short, under 300 bytes, and still quote the item's start, cut off
        // with "..." before the closing quote.
        EXPECT_LT(std::string(error.what()).size(), 300u);
        EXPECT_NE(std::string(error.what()).find("xxx...\""), std::string::npos);
    }
}

} // namespace
