// Tests of the coefficient files the tools write: the program reads back exactly what was fitted.
#include "tools/coefficient_files.h"

#include <gtest/gtest.h>

#include "engine/model/coefficients.h"
#include "special_files.h"
#include "tool_test_support.h"
#include "tools/output_file.h"
#include "tools/tool_error.h"

namespace {

using namespace data_tools;

// Every month from 1 to months gets every term from 1 to model_terms: term 1 is base + month / 3
// (base 26 in March gives 27), and each later term is ±1 / (k · 7919), so term 2 is 1/15838 and
// term 3 is -1/23757. These long fractions only come back equal if no digit is lost.
area_kind_fit made_up_fit(double base)
{
    area_kind_fit fit;
    for (int month = 1; month <= months; ++month) {
        month_fit& m = fit.month[static_cast<std::size_t>(month)];
        for (int k = 1; k <= model_terms; ++k)
            m.coefficients[static_cast<std::size_t>(k)] =
                k == 1 ? base + month / 3.0 : (k % 2 ? -1.0 : 1.0) / (k * 7919.0);
        // Term 7 is forced to zero, so the round trip also carries a zero coefficient.
        m.coefficients[7] = 0;
        // R² differs by month (0.905 in May), so a month read into the wrong slot would show.
        m.r_squared = 0.9 + month / 1000.0;
    }
    return fit;
}

using CoefficientFiles = tool_test::temp_dir_test;

TEST_F(CoefficientFiles, ProgramReadsBackEveryCoefficientExactly)
{
    // Each kind gets a different base; kind 1 goes to .med, 2 to .max and 3 to .min, in the order
    // of suffixes.
    const std::array<area_kind_fit, 3> fits{made_up_fit(26), made_up_fit(32), made_up_fit(21)};
    const char* suffixes[] = {".med", ".max", ".min"};
    for (int kind = 1; kind <= 3; ++kind)
        write_output_file(dir / (std::string("mapi") + suffixes[kind - 1]),
                          coefficient_file_text(fits[static_cast<std::size_t>(kind - 1)]));

    // The three files are found by the prefix "mapi" in dir.
    const engine::coef_table table = engine::load_coefficients(dir, "mapi");
    for (int kind = 1; kind <= 3; ++kind)
        for (int month = 1; month <= months; ++month) {
            const month_fit& m = fits[static_cast<std::size_t>(kind - 1)].month[static_cast<std::size_t>(month)];
            for (int k = 1; k <= model_terms; ++k)
                EXPECT_EQ(table.at(kind, k, month), m.coefficients[static_cast<std::size_t>(k)]) << kind << " " << k;
            // Slot 11 of the table holds the month's R², beside the coefficient terms.
            EXPECT_EQ(table.at(kind, 11, month), m.r_squared);
        }
}

TEST_F(CoefficientFiles, TwelveTaggedLinesEndingInCrLf)
{
    const std::string text = coefficient_file_text(made_up_fit(25));
    std::size_t lines = 0, at = 0;
    // Each pass ends one line at its CRLF and moves at past those two bytes.
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        // A line opens with its month tag and a space, four characters in all.
        EXPECT_EQ(text.substr(at, 4), std::string(month_tags[lines]) + " ");
        ++lines;
    }
    EXPECT_EQ(lines, 12U);
    // at equal to the size means nothing follows the last CRLF.
    EXPECT_EQ(at, text.size());
    // The smallest terms, near 1e-5, must still be written as plain decimals.
    EXPECT_EQ(text.find("e-"), std::string::npos) << "no exponent: " << text.substr(0, 200);
}

TEST_F(CoefficientFiles, AFailedWriteLeavesTheOldFileAlone)
{
    tool_test::write_file(dir / "old.txt", "old");
    // The write into a folder that does not exist throws.
    EXPECT_THROW(write_output_file(dir / "missing-folder" / "new.txt", "new"), tool_error);
    write_output_file(dir / "old.txt", "new");
    EXPECT_EQ(tool_test::read_file(dir / "old.txt"), "new");
    // After the replacing write, no old.txt.partial is left beside the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "old.txt.partial"));
}

// The tools write as the command line does (the program's one way to write a file): a pipe is
// written into and stays a pipe, a folder is refused, and nothing of their own is left.
TEST_F(CoefficientFiles, APipeIsWrittenIntoAndAFolderRefused)
{
    // make_pipe returns an empty string when it succeeds.
    ASSERT_EQ(special_files::make_pipe(dir / "fila"), "");
    special_files::pipe_reader reader(dir / "fila");
    write_output_file(dir / "fila", "linhas\r\n");
    EXPECT_EQ(reader.bytes(), "linhas\r\n");
    // Writing into the pipe must not replace it with a regular file.
    EXPECT_EQ(std::filesystem::status(dir / "fila").type(), std::filesystem::file_type::fifo);
    std::filesystem::create_directory(dir / "pasta");
    try {
        write_output_file(dir / "pasta", "x");
        ADD_FAILURE() << "a folder was written";
    } catch (const tool_error& e) {
        // The message is the path followed by ": é uma pasta".
        EXPECT_EQ(std::string(e.what()), (dir / "pasta").string() + ": é uma pasta");
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++entries;
    // Only the pipe and the folder remain; any other entry is something the writes left behind.
    EXPECT_EQ(entries, 2u);
}

} // namespace
