// Tests of the gazetteer, fit-station and accuracy files the data tools write for the place window.
#include "tools/place_files.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/model/fit_quality.h"
#include "tool_test_support.h"
#include "tools/number_text.h"
#include "tools/tool_error.h"

namespace {

using PlaceFiles = tool_test::temp_dir_test;

TEST_F(PlaceFiles, GazetteerKeepsTheNineStatesAndMarksUnknownAltitudes)
{
    EXPECT_EQ(data_tools::gazetteer_file_text(tool_test::fixture_dir() / "municipalities.csv"),
              "3\r\n"
              "2504009 PB -35.88386 -7.2215 540 Campina Grande\r\n"
              "2605459 PE -32.43519 -3.85202 - Fernando de Noronha\r\n"
              "2401305 RN -37.3139 -5.8622 129 Augusto Severo, Campo Grande\r\n");
}

TEST_F(PlaceFiles, GazetteerRefusesABadCodeOrCoordinate)
{
    const std::pair<const char*, const char*> bad[] = {
        {"2504,Campina Grande,PB,-35.88,-7.22,540\n", "not a municipality code"},
        {"2504009,Campina Grande,PB,-35.88,sul,540\n", "lat"},
        {"2504009,,PB,-35.88,-7.22,540\n", "no name"},
    };
    for (const auto& [row, why] : bad) {
        tool_test::write_file(dir / "m.csv", std::string("codigo_ibge,nome,uf,lon,lat,alt_m\n") + row);
        try {
            data_tools::gazetteer_file_text(dir / "m.csv");
            ADD_FAILURE() << "accepted " << row;
        } catch (const data_tools::tool_error& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(data_tools::gazetteer_file_text(dir / "none.csv"), data_tools::tool_error);
}

// The tables of ACCURACY.md: "| JAN | 22 + 3 | 0.649 | 0.39 | 0.04 | 0.31 | 0.02 | 67 % |" under
// "## Área n" and "### <kind> temperature", as the text of the RMSE, bias, refined RMSE, refined
// bias and share within ± one standard error, by area, kind and month.
std::map<std::tuple<int, int, int>, std::vector<std::string>> report_tables(const std::string& markdown)
{
    static const char* const kinds[] = {"### mean", "### maximum", "### minimum"};
    static const char* const tags[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                       "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    std::map<std::tuple<int, int, int>, std::vector<std::string>> rows;
    std::istringstream in(markdown);
    int area = 0, kind = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## Área ", 0) == 0) area = line[9] - '0';
        for (int k = 0; k < 3; ++k)
            if (line.rfind(kinds[k], 0) == 0) kind = k + 1;
        for (int m = 0; m < 12 && area > 0; ++m) {
            if (line.rfind(std::string("| ") + tags[m] + " |", 0) != 0) continue;
            std::vector<std::string> cells;
            std::istringstream row(line);
            for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
            std::vector<std::string>& figures = rows[{area, kind, m + 1}];
            for (std::size_t cell = 4; cell <= 8; ++cell)
                figures.push_back(cells.at(cell).substr(1, cells.at(cell).size() - 2));
        }
    }
    return rows;
}

TEST(ShippedAccuracyFile, HoldsTheFiguresOfTheAccuracyReport)
{
    const auto table = engine::read_accuracy(tool_test::shipped_dir() / engine::accuracy_file_name);
    const auto report = report_tables(tool_test::read_file(tool_test::shipped_dir() / "ACCURACY.md"));
    ASSERT_EQ(report.size(), 108u);
    for (const auto& [key, figures] : report) {
        const auto& [area, kind, month] = key;
        const engine::cv_error& e = table.at(area, kind, month);
        EXPECT_EQ(data_tools::fixed_text(e.rmse, 2), figures[0]) << area << " " << kind << " " << month;
        EXPECT_EQ(data_tools::fixed_text(e.bias, 2), figures[1]) << area << " " << kind << " " << month;
        const engine::refined_cv_error* r = table.refined_at(area, kind, month);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(data_tools::fixed_text(r->rmse, 2), figures[2]) << area << " " << kind << " " << month;
        EXPECT_EQ(data_tools::fixed_text(r->bias, 2), figures[3]) << area << " " << kind << " " << month;
        EXPECT_EQ(std::to_string(std::lround(r->within * 100)) + " %", figures[4])
            << area << " " << kind << " " << month;
    }
    // Measured over the shipped seats, rain gauges and stations.
    EXPECT_GT(table.altitude.points, 3000u);
    EXPECT_GT(table.altitude.median, 5);
    EXPECT_LT(table.altitude.median, table.altitude.p90);
}

// What the refined estimate is shipped for, medians over the twelve months of the shipped
// cross-validation: no worse than 1 °C anywhere, nowhere worse than the surface by more than
// 0.03 °C, Área 2's maximum within 0.85 and Área 3's within 0.75 °C; and about two errors in three
// within ± one standard error (60 to 76 %).
TEST(ShippedAccuracyFile, RefinedEstimateMeetsItsTargets)
{
    const auto table = engine::read_accuracy(tool_test::shipped_dir() / engine::accuracy_file_name);
    ASSERT_TRUE(table.has_refined);
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return (v[5] + v[6]) / 2;
    };
    for (int area = 1; area <= 3; ++area)
        for (int kind = 1; kind <= 3; ++kind) {
            std::vector<double> surface, refined;
            double within = 0;
            for (int month = 1; month <= 12; ++month) {
                surface.push_back(table.at(area, kind, month).rmse);
                refined.push_back(table.refined_at(area, kind, month)->rmse);
                within += table.refined_at(area, kind, month)->within / 12;
            }
            const std::string where = "area " + std::to_string(area) + ", kind " + std::to_string(kind);
            EXPECT_LE(median(refined), median(surface) + 0.03) << where;
            EXPECT_GE(within, 0.60) << where;
            EXPECT_LE(within, 0.76) << where;
            const double highest = area == 2 && kind == 2 ? 0.85 : area == 3 && kind == 2 ? 0.75 : 1.0;
            EXPECT_LE(median(refined), highest) << where;
        }
}

} // namespace
