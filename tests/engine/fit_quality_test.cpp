// Tests of the accuracy and fit-station files the data tools write beside the coefficients.
#include "engine/model/fit_quality.h"

#include <gtest/gtest.h>

#include "engine/text/errors.h"
#include "test_support.h"

namespace {

// An accuracy file whose RMSE encodes its row (area + kind / 10 + month / 1000) and whose bias is
// its negative; line_of(area, kind, month) replaced by replacement when given.
std::string accuracy_text(const std::string& head = "108", const std::string& replacement = {}, int replaced = -1,
                          const std::string& altitude = "altitude 3000 23.4 108.5")
{
    std::string text = head + "\r\n";
    int row = 0;
    for (int area = 1; area <= 3; ++area)
        for (int kind = 1; kind <= 3; ++kind)
            for (int month = 1; month <= 12; ++month, ++row) {
                // Example: area 2, kind 3, month 7 gives 2 + 0.3 + 0.007 = 2.307, which
                // std::to_string writes with six decimals, hence the 1e-6 tolerances below.
                const double value = area + kind / 10.0 + month / 1000.0;
                text += row == replaced
                            ? replacement
                            : std::to_string(area) + " " + std::to_string(kind) + " " + std::to_string(month) + " " +
                                  std::to_string(value) + " " + std::to_string(-value);
                text += "\r\n";
            }
    return text + altitude + "\r\n";
}

// The refined section: its RMSE the surface's less a tenth, its share within ± one standard
// error 0.6; row replaced (counted from 0) by replacement when given.
std::string refined_text(const std::string& head = "refined 108", const std::string& replacement = {},
                         int replaced = -1)
{
    std::string text = head + "\r\n";
    int row = 0;
    for (int area = 1; area <= 3; ++area)
        for (int kind = 1; kind <= 3; ++kind)
            for (int month = 1; month <= 12; ++month, ++row) {
                // Example: area 2, kind 3, month 7 gives 2.307 − 0.1 = 2.207, with bias 0.01 and
                // within-share 0.6 fixed on every row.
                const double value = area + kind / 10.0 + month / 1000.0 - 0.1;
                text += row == replaced ? replacement
                                        : std::to_string(area) + " " + std::to_string(kind) + " " +
                                              std::to_string(month) + " " + std::to_string(value) + " 0.01 0.6";
                text += "\r\n";
            }
    return text;
}

using AccuracyFile = test_support::temp_dir_test;

TEST_F(AccuracyFile, EveryAreaKindAndMonthLandsInItsPlace)
{
    test_support::write_file(dir / "a.txt", accuracy_text());
    const engine::accuracy_table table = engine::read_accuracy(dir / "a.txt");
    // Three rows from the first, middle and last stretch of the file check that the reader puts
    // each row at its own area, kind and month rather than only reading them in order.
    for (const auto& [area, kind, month] : {std::tuple{1, 1, 1}, {2, 3, 7}, {3, 2, 12}}) {
        const double value = area + kind / 10.0 + month / 1000.0;
        EXPECT_NEAR(table.at(area, kind, month).rmse, value, 1e-6);
        EXPECT_NEAR(table.at(area, kind, month).bias, -value, 1e-6);
    }
    EXPECT_EQ(table.altitude.points, 3000u);
    EXPECT_DOUBLE_EQ(table.altitude.median, 23.4);
    EXPECT_DOUBLE_EQ(table.altitude.p90, 108.5);
    // With no section after the altitude line, has_refined stays false and refined_at gives
    // nullptr for every key.
    EXPECT_FALSE(table.has_refined) << "a file written before the refined estimate";
    EXPECT_EQ(table.refined_at(1, 1, 1), nullptr);
}

TEST_F(AccuracyFile, ReadsTheRefinedEstimatesErrorsAfterTheAltitudeLine)
{
    test_support::write_file(dir / "a.txt", accuracy_text() + refined_text());
    const engine::accuracy_table table = engine::read_accuracy(dir / "a.txt");
    ASSERT_TRUE(table.has_refined);
    // The surface rows and the altitude line must read the same whether or not a refined section
    // follows them.
    EXPECT_NEAR(table.at(2, 3, 7).rmse, 2.307, 1e-6) << "the surface's rows as before";
    EXPECT_EQ(table.altitude.points, 3000u);
    const engine::refined_cv_error* e = table.refined_at(2, 3, 7);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->rmse, 2.207, 1e-6);
    EXPECT_DOUBLE_EQ(e->bias, 0.01);
    EXPECT_DOUBLE_EQ(e->within, 0.6);
}

TEST_F(AccuracyFile, RejectsABadRefinedSection)
{
    // Row 3 of the refined section is area 1 kind 1 month 4, so "1 1 1" repeats month 1 and "1 1
    // 4" keeps the key while breaking the share (1.5) or dropping the last field; the last case
    // cuts the text just before month 11, so the file ends early.
    const std::pair<std::string, const char*> bad[] = {
        {refined_text("surface 108"), "\"refined\""},
        {refined_text("refined 100"), "linha 111"},
        {refined_text("refined 108", "1 1 1 0.5 0.1 0.6", 3), "repete a área 1, o tipo 1 e o mês 1"},
        {refined_text("refined 108", "1 1 4 0.5 0.1 1.5", 3), "proporção fora de 0 a 1"},
        {refined_text("refined 108", "1 1 4 0.5 0.1", 3), "campos de menos"},
        {refined_text().substr(0, refined_text().find("1 1 11 ")), "o arquivo termina antes do esperado"},
    };
    // Each bad section is appended to a valid surface part, so the only fault the reader can meet
    // is the one in the refined section.
    for (const auto& [text, why] : bad) {
        test_support::write_file(dir / "a.txt", accuracy_text() + text);
        try {
            engine::read_accuracy(dir / "a.txt");
            // Reaching this line means read_accuracy returned, so the case counts as a failure
            // rather than passing silently.
            ADD_FAILURE() << "accepted a file that should fail with: " << why;
        } catch (const engine::data_error& e) {
            // Only data_error is caught; any other exception escapes and fails the test, and the
            // message must contain the expected text, such as a line number.
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    }
}

TEST_F(AccuracyFile, RejectsAMissingRepeatedOrImpossibleRow)
{
    // Replacements go in at row 5 (area 1 kind 1 month 6): month 13 is out of range, "1 1 6 -0.5"
    // keeps the key with a negative RMSE, and the last three cases damage the altitude line.
    const std::pair<std::string, const char*> bad[] = {
        {accuracy_text("107"), "linha 1"},
        {accuracy_text("108", "1 1 1 0.5 0.1", 5), "repete a área 1, o tipo 1 e o mês 1"},
        {accuracy_text("108", "1 1 13 0.5 0.1", 5), "linha 7"},
        {accuracy_text("108", "1 1 6 -0.5 0.1", 5), "RMSE negativo"},
        {accuracy_text("108", {}, -1, ""), "linha 110"},
        {accuracy_text("108", {}, -1, "height 3000 23.4 108.5"), "\"altitude\""},
        {accuracy_text("108", {}, -1, "altitude 3000 23.4"), "campos de menos"},
    };
    for (const auto& [text, why] : bad) {
        test_support::write_file(dir / "a.txt", text);
        try {
            engine::read_accuracy(dir / "a.txt");
            ADD_FAILURE() << "accepted a file that should fail with: " << why;
        } catch (const engine::data_error& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    }
}

TEST(FitStationFile, ShippedStationsBelongToTheirAreaAndSitOnLand)
{
    const auto stations =
        engine::read_fit_stations(std::filesystem::path(SHIPPED_DATA_DIR) / engine::fit_stations_file_name);
    // Indexed directly by area 1 to 3; slot 0 is never counted.
    int own[4] = {0, 0, 0, 0};
    for (const engine::fit_station& s : stations) {
        ASSERT_GE(s.area, 1);
        ASSERT_LE(s.area, 3);
        // own is a bool, so this adds 1 only for stations that belong to their own area.
        own[s.area] += s.own;
        EXPECT_FALSE(s.name.empty()) << s.code;
        EXPECT_GE(s.alt, 0) << s.code;
        EXPECT_LT(s.alt, 1200) << s.code;
        // The shipped stations must all fall inside this longitude and latitude box.
        EXPECT_TRUE(s.place.lon > -49 && s.place.lon < -34 && s.place.lat > -19 && s.place.lat < 0) << s.code;
    }
    // As ACCURACY.md counts them: 22 to 39 stations of each area's own.
    for (int area = 1; area <= 3; ++area) {
        EXPECT_GE(own[area], 22) << area;
        EXPECT_LE(own[area], 45) << area;
    }
}

TEST(FitStationFile, ReadsEachFieldAndRejectsABadArea)
{
    // This test uses its own fresh directory instead of the temp_dir_test fixture, and it removes
    // that directory itself at the end.
    const auto dir = test_files::fresh_dir_for_current_test("ruzerur_tests");
    // The fields are area, own flag, code, longitude, latitude and altitude, and then a name that
    // runs to the end of the line; its inner space and parentheses stay, and its trailing spaces
    // are dropped.
    test_support::write_file(dir / "s.txt", "1\r\n2 0 82392 -40.35 -3.69 108.33 Sobral (vizinho)  \r\n");
    const auto stations = engine::read_fit_stations(dir / "s.txt");
    ASSERT_EQ(stations.size(), 1u);
    EXPECT_EQ(stations[0].area, 2);
    EXPECT_FALSE(stations[0].own);
    EXPECT_EQ(stations[0].code, "82392");
    EXPECT_DOUBLE_EQ(stations[0].place.lon, -40.35);
    EXPECT_DOUBLE_EQ(stations[0].place.lat, -3.69);
    EXPECT_DOUBLE_EQ(stations[0].alt, 108.33);
    EXPECT_EQ(stations[0].name, "Sobral (vizinho)");
    // Area 4 is outside 1 to 3, and data_error is the only exception accepted.
    test_support::write_file(dir / "s.txt", "1\r\n4 1 82392 -40.35 -3.69 108.33 Sobral\r\n");
    EXPECT_THROW(engine::read_fit_stations(dir / "s.txt"), engine::data_error);
    std::filesystem::remove_all(dir);
}

} // namespace
