// Tests of the CSV tables of the window of one place: its months (and those of the places beside
// it), its series and its indices, each naming its place on every row, in both styles.
#include "engine/reports/place_csv.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> lines(const std::string& text)
{
    // Splits on CR LF only; any text after the last CR LF fails the check below, and an empty text
    // gives no lines.
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        result.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return result;
}

engine::monthly_climate ramp(double from = 20)
{
    engine::monthly_climate climate;
    for (int kind = 1; kind <= 3; ++kind)
        for (int month = 1; month <= 12; ++month) climate.value[kind][month] = from + kind + month / 8.0;
    return climate;
}

// The last field picks the altitude's origin: false prints "informada" and true "sugerida";
// clicked has an empty name, so its first column is empty.
const engine::csv_place_identity campina{"Campina Grande (PB)", "PB", -35.8811, -7.2306, 551, false};
const engine::csv_place_identity clicked{"", "PI", -44.5, -7.5, 312, true};

TEST(PlaceClimateCsv, EveryRowNamesItsPlace)
{
    engine::accuracy_table accuracy;
    // Only this entry is set, for area 2, kind 3 and March. Campina's March row therefore shows
    // 0.875 as 0.88 in the T-Min error column and 0.00 for the others.
    accuracy.error[2][3][3] = {0.875, -0.1};
    const engine::monthly_climate a = ramp(), b = ramp(10);
    const auto rows =
        lines(engine::place_climate_csv({{campina, &a, &accuracy, 2}, {clicked, &b, nullptr, 1}}, engine::comma_csv));
    // One header, then 12 months and a year row for each of the two places.
    ASSERT_EQ(rows.size(), 1u + 2 * 13);
    EXPECT_EQ(rows[0], "Local,UF,Longitude (°),Latitude (°),Altitude (m),Origem da altitude,Mês,T-Max (°C),"
                       "T-Med (°C),T-Min (°C),Erro T-Max (°C),Erro T-Med (°C),Erro T-Min (°C)");
    EXPECT_EQ(rows[3], "Campina Grande (PB),PB,-35.8811,-7.2306,551,informada,Março,22.38,21.38,23.38,0.00,0.00,0.88")
        << "halves round as printf rounds them";
    // The year row is the mean of the months (20 + 2 + 6.5/8 = 22.8125, shown as 22.81) and leaves
    // every error column empty.
    EXPECT_EQ(rows[13], "Campina Grande (PB),PB,-35.8811,-7.2306,551,informada,Ano,22.81,21.81,23.81,,,");
    EXPECT_EQ(rows[14], ",PI,-44.5,-7.5,312,sugerida,Janeiro,12.12,11.12,13.12,,,") << "no errors for this place";
    EXPECT_EQ(rows[26], ",PI,-44.5,-7.5,312,sugerida,Ano,12.81,11.81,13.81,,,");
}

// The refined estimate's standard errors, the place's own, stand beside its values in place of
// the area's.
TEST(PlaceClimateCsv, APlacesOwnErrorsTakeTheAreasPlace)
{
    engine::accuracy_table accuracy;
    accuracy.error[2][3][3] = {0.875, -0.1};
    engine::place_estimates own{};
    // own is indexed [kind][month]: kind 3 gives T-Min 0.40 and kind 2 gives T-Max 0.25. Kind 1,
    // left at zero, prints 0.00 rather than the area's value.
    own[3][3] = 0.4;
    own[2][3] = 0.25;
    const engine::monthly_climate a = ramp();
    const auto rows = lines(engine::place_climate_csv({{campina, &a, &accuracy, 2, &own}}, engine::comma_csv));
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[3], "Campina Grande (PB),PB,-35.8811,-7.2306,551,informada,Março,22.38,21.38,23.38,0.25,0.00,0.40");
    EXPECT_EQ(rows[13], "Campina Grande (PB),PB,-35.8811,-7.2306,551,informada,Ano,22.81,21.81,23.81,,,");
}

TEST(PlaceClimateCsv, DecimalCommaAndSemicolons)
{
    const engine::monthly_climate a = ramp();
    const engine::csv_place_identity named{"Sítio; \"Boa Vista\"", "CE", -39.25, -5.5, 612.5, true};
    const std::string text = engine::place_climate_csv({{named, &a, nullptr, 2}}, engine::semicolon_csv);
    // The semicolon style starts with three extra bytes, which are checked and then cut before
    // splitting.
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    const auto rows = lines(text.substr(3));
    EXPECT_EQ(rows[0], "Local;UF;Longitude (°);Latitude (°);Altitude (m);Origem da altitude;Mês;T-Max (°C);"
                       "T-Med (°C);T-Min (°C);Erro T-Max (°C);Erro T-Med (°C);Erro T-Min (°C)");
    // A field holding the separator or quotes is quoted with its inner quotes doubled; decimals
    // take a comma, so 612.5 prints as 612,5.
    EXPECT_EQ(rows[1], "\"Sítio; \"\"Boa Vista\"\"\";CE;-39,25;-5,5;612,5;sugerida;Janeiro;22,12;21,12;23,12;;;");
}

TEST(PlaceSeriesCsv, RunningMeansFromTheTwelfthMonthOn)
{
    std::vector<engine::series_month> rows;
    // Index 0 of each value array is unused. Kind 1 is i, kind 2 is -0.001 and kind 3 is 30, and
    // rows run from January 1950 to January 1951.
    for (int i = 0; i < 13; ++i) rows.push_back({1950 + (i / 12), i % 12 + 1, {0, double(i), -0.001, 30}});
    const auto text = lines(engine::place_series_csv(campina, rows, engine::comma_csv));
    ASSERT_EQ(text.size(), 14u);
    const std::string place = "Campina Grande (PB),PB,-35.8811,-7.2306,551,informada,";
    EXPECT_EQ(text[0], "Local,UF,Longitude (°),Latitude (°),Altitude (m),Origem da altitude,Ano,Mês,T-Max (°C),"
                       "T-Med (°C),T-Min (°C),T-Max 12 meses (°C),T-Med 12 meses (°C),T-Min 12 meses (°C)");
    EXPECT_EQ(text[1], place + "1950,1,0.00,0.00,30.00,,,") << "no minus sign on a value that rounds to zero";
    EXPECT_EQ(text[11], place + "1950,11,0.00,10.00,30.00,,,");
    // The twelfth row holds the first full window, where kind 1 averages 0 to 11 to give 5.5; the
    // next row averages 1 to 12 to give 6.5.
    EXPECT_EQ(text[12], place + "1950,12,0.00,11.00,30.00,0.00,5.50,30.00");
    EXPECT_EQ(text[13], place + "1951,1,0.00,12.00,30.00,0.00,6.50,30.00");
    // With no months, only the header is written.
    EXPECT_EQ(lines(engine::place_series_csv(campina, {}, engine::comma_csv)).size(), 1u);
    EXPECT_EQ(lines(engine::place_series_csv(campina, rows, engine::csv_style{';', true, false}))[12],
              "Campina Grande (PB);PB;-35,8811;-7,2306;551;informada;1950;12;0,00;11,00;30,00;0,00;5,50;30,00");
}

TEST(PlaceIndicesCsv, MonthsThresholdsAndTheYear)
{
    engine::monthly_climate climate;
    for (int month = 1; month <= 12; ++month) {
        // Kind 2 (T-Max) is 27.125 to 28.5, above 27.5 only when month / 8 > 0.5, in months 5 to
        // 12. Kind 1 (T-Med) is below 21.5 only in months 1 to 3.
        climate.value[1][month] = 21 + month / 8.0; // 21.125 .. 22.5
        climate.value[2][month] = climate.value[1][month] + 6;
        climate.value[3][month] = climate.value[1][month] - 5;
    }
    engine::agro_settings settings;
    settings.degree_day_base = 21.5;
    settings.thresholds = {{2, engine::threshold_side::above, 27.5}, {1, engine::threshold_side::below, 21.5}};
    const engine::agro_indices x = engine::compute_agro_indices(climate.value, campina.lat, settings);
    const auto rows = lines(engine::place_indices_csv({{campina, &climate, &x}}, settings, engine::comma_csv));
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[0], "Local,UF,Longitude (°),Latitude (°),Altitude (m),Origem da altitude,Mês,Dias,Fotoperíodo (h),"
                       "T-Med (°C),ETP Thornthwaite (mm),Graus-dia acima de 21.5 °C (°C·dia),T-Max acima de 27.5 °C,"
                       "T-Med abaixo de 21.5 °C,Amplitude anual (°C)");
    const std::string place = "Campina Grande (PB),PB,-35.8811,-7.2306,551,informada,";
    // Expected rows are built from the computed indices with the same %.2f, so this checks layout
    // and flags rather than the formulas.
    char row[200];
    // January: T-Max 27.125, T-Med 21.125, below 21.5 only.
    std::snprintf(row, sizeof row, "Janeiro,31,%.2f,21.12,%.2f,%.2f,,sim,", x.day_length[1], x.etp.monthly[1],
                  x.degree_days[1]);
    EXPECT_EQ(rows[1], place + row);
    // April: T-Max 27.5 is not above 27.5, T-Med 21.5 not below 21.5.
    std::snprintf(row, sizeof row, "Abril,30,%.2f,21.50,%.2f,%.2f,,,", x.day_length[4], x.etp.monthly[4],
                  x.degree_days[4]);
    EXPECT_EQ(rows[4], place + row);
    // The year: days, mean day length, annual mean, totals, 8 months above and 3 below, amplitude
    // 22.5 - 21.125.
    double day = 0;
    // The year's day length is weighted by each month's days over 365.
    for (std::size_t m = 1; m <= 12; ++m) day += x.day_length[m] * engine::days_in_month[m] / 365;
    // The annual mean is 21 + 6.5/8 = 21.8125, shown as 21.81, and the amplitude 22.5 - 21.125 =
    // 1.375 prints as 1.38.
    std::snprintf(row, sizeof row, "Ano,365,%.2f,21.81,%.2f,%.2f,8,3,1.38", day, x.etp.annual, x.annual_degree_days);
    EXPECT_EQ(rows[13], place + row);
}

} // namespace
