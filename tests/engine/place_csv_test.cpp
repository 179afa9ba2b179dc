// Tests of the CSV texts of one place: its twelve months and its series.
#include "engine/place_csv.h"

#include <sstream>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        result.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return result;
}

engine::monthly_climate ramp()
{
    engine::monthly_climate climate;
    for (int kind = 1; kind <= 3; ++kind)
        for (int month = 1; month <= 12; ++month) climate.value[kind][month] = 20 + kind + month / 8.0;
    return climate;
}

TEST(ClimateCsv, MonthsKindsAndErrorsInTheirColumns)
{
    engine::accuracy_table accuracy;
    accuracy.error[2][3][3] = {0.875, -0.1};
    const auto rows = lines(engine::climate_csv(ramp(), &accuracy, 2));
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[0], "Mês,T-Med (°C),T-Max (°C),T-Min (°C),Erro T-Med (°C),Erro T-Max (°C),Erro T-Min (°C)");
    EXPECT_EQ(rows[3], "Março,21.38,22.38,23.38,0.00,0.00,0.88") << "halves round as printf rounds them";
    EXPECT_EQ(rows[13], "Ano,21.81,22.81,23.81,,,");
    EXPECT_EQ(lines(engine::climate_csv(ramp(), nullptr, 2))[1], "Janeiro,21.12,22.12,23.12,,,");
}

TEST(SeriesCsv, RunningMeansFromTheTwelfthMonthOn)
{
    std::vector<engine::series_month> rows;
    for (int i = 0; i < 13; ++i) rows.push_back({1950 + (i / 12), i % 12 + 1, {0, double(i), -0.001, 30}});
    const auto text = lines(engine::series_csv(rows));
    ASSERT_EQ(text.size(), 14u);
    EXPECT_EQ(text[0], "Ano,Mês,T-Med (°C),T-Max (°C),T-Min (°C),T-Med 12 meses (°C),T-Max 12 meses (°C),"
                       "T-Min 12 meses (°C)");
    EXPECT_EQ(text[1], "1950,1,0.00,0.00,30.00,,,") << "no minus sign on a value that rounds to zero";
    EXPECT_EQ(text[11], "1950,11,10.00,0.00,30.00,,,");
    EXPECT_EQ(text[12], "1950,12,11.00,0.00,30.00,5.50,0.00,30.00");
    EXPECT_EQ(text[13], "1951,1,12.00,0.00,30.00,6.50,0.00,30.00");
    EXPECT_EQ(lines(engine::series_csv({})).size(), 1u);
}

} // namespace
