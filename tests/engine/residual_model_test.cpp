// Tests of the residual model file the refined estimate reads: every part lands in its place, and
// a file with a fault is refused with a message naming the line, nothing of it kept; and of the
// distance to the coast.
#include "engine/refined/residual_model.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "engine/geography/coast_distance.h"
#include "engine/text/errors.h"
#include "test_support.h"

namespace {

// A file whose models have no stations but area 2's maximum, which has two and a coast term;
// line `replaced` (counted from 1) replaced by replacement when given.
std::string model_text(const std::string& replacement = {}, int replaced = 0)
{
    // The first line counts the models that follow: three areas by three kinds make nine.
    std::vector<std::string> lines{"9"};
    // The word "error" and then one error per month, read into slots 1 to 12 (surface_error[7] is
    // the seventh number, 0.7).
    const std::string errors = "error 0.5 0.5 0.5 0.5 0.6 0.6 0.7 0.7 0.8 0.8 0.9 0.9";
    for (int area = 1; area <= 3; ++area)
        for (int kind = 1; kind <= 3; ++kind) {
            const std::string head = std::to_string(area) + " " + std::to_string(kind);
            // Head fields after area and kind: the covariance family, range, nugget, taper, coast
            // scale, calibration and station count, as the first test reads them; the count of 0
            // here leaves the model with no stations.
            if (area != 2 || kind != 2) {
                lines.push_back(head + " matern32 100 1 300 0 2 0");
                lines.push_back(errors);
                continue;
            }
            // Only this model has a coast scale (50) and two stations, so only it is followed by
            // drift lines and station lines.
            lines.push_back(head + " exponential 85.5 0.25 300 50 1.3 2");
            lines.push_back(errors);
            // One drift line per month: the first ten numbers are the surface terms (0.1 and 0.001
            // land in slots 1 and 4), then the coast term (-0.5) and its error (0.4).
            for (int month = 1; month <= 12; ++month) lines.push_back("drift 0.1 0 0 0.001 0 0 0 0 0 0 -0.5 0.4");
            // A station: code, longitude, latitude, altitude, then the residuals for months 1 to
            // 12.
            lines.push_back("82397 -38.53 -3.77 26.5 1 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2 2.1");
            lines.push_back("82392 -40.35 -3.69 108.3 -1 - -1 -1 -1 -1 -1 -1 -1 -1 -1 -1");
        }
    // The coast: one line of three points, given as the line count, the point count, then
    // longitude and latitude pairs.
    for (const char* line : {"1", "3", "-38.0 -3.0", "-38.5 -3.6", "-39.0 -3.2"}) lines.push_back(line);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (static_cast<int>(i) + 1 == replaced ? replacement : lines[i]) + "\r\n";
    return text;
}

using ResidualModelFile = test_support::temp_dir_test;

TEST_F(ResidualModelFile, EveryPartLandsInItsPlace)
{
    test_support::write_file(dir / "r.txt", model_text());
    const engine::residual_models models = engine::read_residual_models(dir / "r.txt");
    // The model is looked up by area and kind, the first two fields of its head.
    const engine::residual_kind_model& m = models.at(2, 2);
    EXPECT_EQ(m.area, 2);
    EXPECT_EQ(m.kind, 2);
    EXPECT_EQ(m.covariance.family, engine::covariance_family::exponential);
    EXPECT_DOUBLE_EQ(m.covariance.range_km, 85.5);
    EXPECT_DOUBLE_EQ(m.covariance.nugget, 0.25);
    EXPECT_DOUBLE_EQ(m.covariance.taper_km, 300);
    EXPECT_DOUBLE_EQ(m.coast_km, 50);
    EXPECT_DOUBLE_EQ(m.calibration, 1.3);
    EXPECT_DOUBLE_EQ(m.surface_error[7], 0.7);
    EXPECT_DOUBLE_EQ(m.drift_surface[3][1], 0.1);
    EXPECT_DOUBLE_EQ(m.drift_surface[3][4], 0.001);
    EXPECT_DOUBLE_EQ(m.drift_coast[12], -0.5);
    EXPECT_DOUBLE_EQ(m.drift_error[12], 0.4);
    ASSERT_EQ(m.stations.size(), 2u);
    EXPECT_EQ(m.stations[1].code, "82392");
    EXPECT_DOUBLE_EQ(m.stations[1].place.lon, -40.35);
    EXPECT_DOUBLE_EQ(m.stations[1].alt, 108.3);
    EXPECT_DOUBLE_EQ(m.stations[0].residual[12], 2.1);
    EXPECT_TRUE(std::isnan(m.stations[1].residual[2])) << "\"-\": no normal that month";
    EXPECT_DOUBLE_EQ(m.stations[1].residual[3], -1);
    // Without a coast term the drift's error is the surface's own.
    EXPECT_DOUBLE_EQ(models.at(1, 1).drift_error[9], 0.8);
    EXPECT_TRUE(models.at(3, 1).stations.empty());
    // The coast is kept as lines of points, one of three here.
    ASSERT_EQ(models.coast.size(), 1u);
    ASSERT_EQ(models.coast[0].size(), 3u);
    EXPECT_DOUBLE_EQ(models.coast[0][2].lat, -3.2);
    ASSERT_NE(models.coast_index, nullptr);
    // The reach is 3 × 50 km, the only coast scale above zero in the file.
    EXPECT_DOUBLE_EQ(models.coast_index->reach_km(), 150) << "three scales of the longest coast term";
}

TEST_F(ResidualModelFile, RefusesAFaultNamingItsLine)
{
    // Lines: 1 the count; 2-9 the first four models (head, errors); 10 area 2's maximum, 11 its
    // errors, 12-23 its drift, 24-25 its stations; 26-33 the last four; 34 the coast's line
    // count, 35 its point count, 36-38 its points.
    const std::tuple<std::string, int, const char*> bad[] = {
        {"8", 1, "linha 1: deveria contar 9 modelos"},
        {"1 1 matern32 100 1 300 0 2 0", 4, "linha 4: repete a área 1 e o tipo 1"},
        {"1 2 gaussian 100 1 300 0 2 0", 4, "covariância desconhecida: \"gaussian\""},
        {"1 2 matern32 0 1 300 0 2 0", 4, "o alcance fora da faixa"},
        {"1 2 matern32 100 0 300 0 2 0", 4, "o efeito pepita fora da faixa"},
        {"1 2 matern32 100 1.5 300 0 2 0", 4, "o efeito pepita fora da faixa"},
        {"1 2 matern32 100 1 300 -5 2 0", 4, "a escala da costa fora da faixa"},
        {"1 2 matern32 100 1 300 250 2 0", 4, "a escala da costa fora da faixa"},
        {"1 2 matern32 100 1 300 0 9 0", 4, "a calibração fora da faixa"},
        {"1 2 matern32 100 1 300 0 2 501", 4, "número inteiro inválido: \"501\""},
        {"4 2 matern32 100 1 300 0 2 0", 4, "número inteiro inválido: \"4\""},
        {"error 0.5 0.5 0.5 0.5 0.6 0.6 0.7 0.7 0.8 0.8 0.9 0", 5, "um erro fora da faixa"},
        {"erro 0.5 0.5 0.5 0.5 0.6 0.6 0.7 0.7 0.8 0.8 0.9 0.9", 5, "deveria começar com \"error\""},
        {"drift 0.1 0 0 0.001 0 0 0 0 0 0 -0.5", 12, "linha 12: campos de menos"},
        {"drift 0.1 0 0 0.001 0 0 0 0 0 0 -0.5 0.4 7", 12, "mais de doze números"},
        {"82392 -40.35 -3.69 108.3 -1 - -1 -1 -1 -1 -1 -1 -1 -1 -1 -1", 23, "deveria começar com \"drift\""},
        {"82397 -38.53 -3.77 26.5 1 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2 x", 24, "número inválido: \"x\""},
        {"82397 -38.53 -3.77 26.5 1 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2 2.1 2.2", 24, "mais de doze resíduos"},
        {"82397 -38.53 -3.77 26.5 1 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2", 24, "linha 24: campos de menos"},
        {"82397 -380.5 -3.77 26.5 1 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2 2.1", 24, "a longitude fora da faixa"},
        {"1", 35, "número inteiro inválido: \"1\""},
        {"-38.5 -25", 37, "uma latitude da costa fora da faixa"},
        {"-18.5 -5", 37, "uma longitude da costa fora da faixa"},
        {"20001", 35, "número inteiro inválido: \"20001\""},
        {"", 38, "linha 38: campos de menos"},
    };
    for (const auto& [line, at, why] : bad) {
        test_support::write_file(dir / "r.txt", model_text(line, at));
        try {
            engine::read_residual_models(dir / "r.txt");
            ADD_FAILURE() << "accepted line " << at << " \"" << line << "\", which should fail with: " << why;
        } catch (const engine::data_error& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("r.txt"), std::string::npos) << e.what();
        }
    }
    const std::string whole = model_text();
    // Cutting the text where the second station of area 2's maximum begins makes a file that ends
    // before it is complete.
    test_support::write_file(dir / "r.txt", whole.substr(0, whole.find("82392")));
    EXPECT_THROW(engine::read_residual_models(dir / "r.txt"), engine::data_error) << "a file that ends early";
    // A file that does not exist fails the same way.
    EXPECT_THROW(engine::read_residual_models(dir / "none.txt"), engine::data_error);
}

// The distance to the coast through its grid of candidates is the distance to the nearest of all
// the coast's edges, up to the reach, wherever the place lies.
TEST(CoastDistance, EqualsTheNearestOfAllEdgesUpToTheReach)
{
    // A fixed seed makes every run try the same coast and the same places.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> wobble(-0.05, 0.05);
    std::vector<std::vector<engine::geo_point>> lines(2);
    // 401 points, each 0.02° east and 0.03° south of the one before, jittered by up to 0.05°, run
    // from about (-44, -2) to (-36, -14).
    for (int i = 0; i <= 400; ++i) // a coast running south-east, ragged
        lines[0].push_back({-44 + 0.02 * i + wobble(random), -2 - 0.03 * i + wobble(random)});
    // The island's last point repeats its first, so its closing edge is among the edges checked.
    lines[1] = {{-37.0, -3.0}, {-36.9, -3.05}, {-37.0, -3.1}, {-37.0, -3.0}}; // an island
    const engine::coast_distance coast(lines, 300);
    std::uniform_real_distribution<double> lon(-50, -30), lat(-20, 2);
    int within = 0;
    for (int i = 0; i < 3000; ++i) {
        const engine::geo_point p{lon(random), lat(random)};
        // Starting from the reach of 300 km caps the brute-force distance the same way coast caps
        // its result.
        double nearest = 300;
        for (const auto& line : lines)
            for (std::size_t k = 0; k + 1 < line.size(); ++k)
                nearest = std::min(nearest, engine::segment_distance_km(p, line[k], line[k + 1]));
        // A tolerance of 1e-9 demands the same edge distance from the candidate grid, not an
        // approximation of it.
        ASSERT_NEAR(coast(p), nearest, 1e-9) << p.lon << ", " << p.lat;
        // Counting places within the reach keeps the test from passing only on places far from any
        // coast.
        within += nearest < 300;
    }
    EXPECT_GT(within, 500) << "places near the coast were tried";
    // A coast built with no lines has a reach of 0, so every place gets 0.
    EXPECT_EQ(engine::coast_distance()({-40, -5}), 0) << "no coast, no reach";
    // A place with a NaN longitude gets the reach, 300.
    EXPECT_EQ(coast({std::nan(""), -5}), 300);
}

TEST(CoastTerm, FallsByEEveryScaleAndStaysFlatBeyondThree)
{
    // From these values the term is exp(-distance / scale): 1 at the coast, e^-1 at one scale of
    // 50 km, e^-3 at three.
    EXPECT_DOUBLE_EQ(engine::coast_term(0, 50), 1);
    EXPECT_NEAR(engine::coast_term(50, 50), std::exp(-1), 1e-15);
    EXPECT_NEAR(engine::coast_term(150, 50), std::exp(-3), 1e-15);
    // Past three scales the term no longer falls: 400 km gives the value of 150 km.
    EXPECT_EQ(engine::coast_term(400, 50), engine::coast_term(150, 50));
    EXPECT_DOUBLE_EQ(engine::wendland(0), 1);
    // 0.1875 is (1 − 0.5)^4 × (1 + 4 × 0.5); the function is 1 at 0 and 0 from 1 on.
    EXPECT_DOUBLE_EQ(engine::wendland(0.5), 0.0625 * 3);
    EXPECT_EQ(engine::wendland(1), 0);
    EXPECT_EQ(engine::wendland(2), 0);
}

} // namespace
