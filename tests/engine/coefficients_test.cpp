// Tests of the coefficient files and the temperature model.
#include "engine/model/coefficients.h"

#include <random>

#include <gtest/gtest.h>

#include "engine/text/errors.h"
#include "test_support.h"

namespace {

using test_support::write_coefficients;
using test_support::write_file;

// Each test works in dir, a fresh folder, and state: the tests write coefficient files into dir
// and read them through state, whose table read_coefficients fills.
class Coefficients : public test_support::temp_dir_test
{
};

TEST_F(Coefficients, ConstantSurfaceGivesItsValueEverywhere)
{
    // With only the constant term set, the model gives that constant for every kind, month and
    // place; the loop checks three kinds and three months.
    write_coefficients(dir, "mapi", 25);
    engine::read_coefficients(state, "mapi");
    for (int kind = 1; kind <= 3; ++kind)
        for (int month : {1, 7, 12})
            EXPECT_DOUBLE_EQ(engine::evaluate_model(state.coefficients, kind, month, -44.5, -4.5, 100), 25.0);
}

TEST_F(Coefficients, LongitudeTermAndEleventhCoefficient)
{
    write_coefficients(dir, "cernpbpe", 30, 0.1, 987.5);
    engine::read_coefficients(state, "cernpbpe");
    // The expected value is 30 + 0.1 × -40 = 26, so 0.1 is the longitude coefficient, and the
    // latitude and altitude terms give nothing here.
    EXPECT_NEAR(engine::evaluate_model(state.coefficients, 1, 3, -40, -6, 550), 26.0, 1e-12);
    EXPECT_EQ(state.coefficients.at(1, 11, 3), 987.5); // stored, takes no part
}

TEST_F(Coefficients, EachTermUsesItsCoefficient)
{
    engine::coef_table table;
    // c[0] only pads the array so that c[k] lines up with coefficient k, which runs from 1 to 10.
    const double c[] = {0, 1.5, 0.25, -0.5, 0.001, 0.02, 0.03, 1e-6, 0.004, 2e-5, 3e-5};
    for (int k = 1; k <= 10; ++k) table.at(2, k, 5) = c[k];
    const double lon = -37.5, lat = -6, alt = 550;
    // The model is a full quadratic in longitude, latitude and altitude: a constant, three linear
    // terms, three squares and three cross products, in that order of coefficients.
    const double expected = c[1] + c[2] * lon + c[3] * lat + c[4] * alt + c[5] * lon * lon + c[6] * lat * lat +
                            c[7] * alt * alt + c[8] * lon * lat + c[9] * lon * alt + c[10] * lat * alt;
    EXPECT_NEAR(engine::evaluate_model(table, 2, 5, lon, lat, alt), expected, 1e-9);
    // The series model adds its last argument to the plain model's value.
    EXPECT_NEAR(engine::evaluate_series_model(table, 2, 5, lon, lat, alt, 0.5), expected + 0.5, 1e-9);
    EXPECT_EQ(engine::evaluate_model(table, 2, 6, lon, lat, alt), 0.0); // another month is untouched
}

// The months-side-by-side estimate used for long lists gives the very bits of the model, for the
// shipped coefficients of every area and places all over the Northeast.
TEST(ModelByMonth, GivesTheModelsBits)
{
    // A fixed seed gives the same 2000 places on every run, so a failure can be repeated.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> lon(-48.8, -34.7), lat(-18.4, -1.0), alt(0, 1500);
    for (const char* code : {"mapi", "cernpbpe", "alseba"}) {
        const engine::coef_table table = engine::load_coefficients(SHIPPED_DATA_DIR, code);
        const engine::model_by_month model = engine::arrange_by_month(table);
        for (int i = 0; i < 2000; ++i) {
            const double x = lon(random), y = lat(random), z = alt(random);
            const engine::place_estimates values = engine::estimate_place(model, x, y, z);
            for (int kind = 1; kind <= 3; ++kind)
                for (int month = 1; month <= 12; ++month)
                    ASSERT_EQ(values[std::size_t(kind)][std::size_t(month)],
                              engine::evaluate_model(table, kind, month, x, y, z))
                        << code << " kind " << kind << " month " << month << " at " << x << ", " << y << ", " << z;
        }
    }
}

TEST_F(Coefficients, TagsAreSkippedWhateverTheyHoldAndBlocksMaySpanLines)
{
    std::string text;
    for (int month = 1; month <= 12; ++month) {
        // Tags of digits and of spaces; the numbers run over two lines, the eleventh ending its line.
        text += (month % 2 ? "123" : "   ");
        text += " " + std::to_string(month) + " 0 0 0 0\r\n  0 0 0 0 0 " + std::to_string(100 + month) + "\r\n";
    }
    // The same text goes into all three files, so any kind read back shows the same layout.
    for (const char* suffix : {".med", ".max", ".min"}) write_file(dir / (std::string("alseba") + suffix), text);
    engine::read_coefficients(state, "alseba");
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(state.coefficients.at(3, 1, month), month);
        EXPECT_EQ(state.coefficients.at(1, 11, month), 100 + month);
    }
}

struct broken_case
{
    const char* name;
    const char* suffix;  // the file that is broken
    std::string content; // empty: the file is missing
};

// GoogleTest calls this to show a parameter in its messages; only the case's name is printed.
void PrintTo(const broken_case& c, std::ostream* os)
{
    *os << c.name;
}

class BrokenCoefficients : public test_support::temp_dir_test, public testing::WithParamInterface<broken_case>
{
};

TEST_P(BrokenCoefficients, ThrowCloseEverythingAndKeepThePreviousTable)
{
    const broken_case& c = GetParam();
    // A good table of 20 is loaded first, so the checks below can tell whether a failing read left
    // it in place.
    write_coefficients(dir, "mapi", 20);
    engine::read_coefficients(state, "mapi");

    // All three files are rewritten with 31 before one is broken, so a read that swapped in the
    // good files would show 31 at the checks.
    write_coefficients(dir, "mapi", 31);
    std::filesystem::remove(dir / (std::string("mapi") + c.suffix));
    if (!c.content.empty()) write_file(dir / (std::string("mapi") + c.suffix), c.content);

    // Counting descriptors before and after shows that the failing read leaves no file open.
    const int before = test_support::open_descriptor_count();
    EXPECT_THROW(engine::read_coefficients(state, "mapi"), engine::data_error);
    EXPECT_EQ(test_support::open_descriptor_count(), before);
    EXPECT_EQ(state.coefficients.at(1, 1, 12), 20);
    EXPECT_EQ(state.coefficients.at(3, 1, 1), 20);
}

const broken_case broken_cases[] = {
    {"MissingMaximum", ".max", ""},
    {"MissingMinimum", ".min", ""},
    {"TruncatedMean", ".med", "JAN 1 2 3 4 5 6 7 8 9 10 11\r\nFEV 1 2 3\r\n"},
    {"TextInMinimum", ".min", "JAN 1 2 3 quatro 5 6 7 8 9 10 11\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrokenCoefficients, testing::ValuesIn(broken_cases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
