// residual_model.cpp: the data of the refined estimate and its reader.
#include "engine/refined/residual_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/files/line_file.h"

namespace engine {

namespace {

// Reads the residual model file field by field through line_file and holds the distance and
// correlation functions that the refined estimate builds on. read_residual_models first checks the
// model count. read_model then fills each area and kind exactly once, and the coast lines are read
// after the models under a cap on their total points. index_coast runs last, because its reach
// depends on every model's coast scale. on_sphere, chord_km, wendland and residual_covariance give
// the correlation of two places from the straight distance between them.
constexpr int model_count = area_count * kind_count;

// Largest sensible distances (km): beyond the Northeast's own size a range means nothing.
constexpr double longest_km = 5000;

// Terms of the model that take part (c1..c10; c11 is stored in coefficient files only).
constexpr int model_terms = 10;

covariance_family family_of(line_file& in, std::string_view word)
{
    // The word is compared with each family's own family_name, so the file's names and the
    // writer's names come from the same place; any other word ends the read through in.fail.
    for (const auto family : {covariance_family::matern32, covariance_family::exponential})
        if (word == family_name(family)) return family;
    in.fail("covariância desconhecida: \"" + std::string(word) + "\"");
}

// A number within [low, high] (open at an end whose flag says so).
double bounded(line_file& in, std::string_view& line, const char* what, double low, double high, bool open_low,
               bool open_high)
{
    const double v = in.number(line);
    // A flag makes its end exclusive: the nugget, read with low 0 and open_low, rejects 0 and 1.2
    // but accepts 1.
    if (v < low || v > high || (open_low && v == low) || (open_high && v == high))
        in.fail(std::string(what) + " fora da faixa");
    return v;
}

void read_model(line_file& in, residual_models& models, std::array<bool, model_count>& seen)
{
    std::string_view line = in.line();
    const int area = in.integer(line, 1, area_count);
    const int kind = in.integer(line, 1, kind_count);
    // Flat index (area − 1)·kind_count + kind − 1, so area 2 and kind 3 with three kinds land on
    // slot 5; a second model for the same pair fails here.
    bool& once = seen[static_cast<std::size_t>((area - 1) * kind_count + kind - 1)];
    if (once) in.fail("repete a área " + std::to_string(area) + " e o tipo " + std::to_string(kind));
    once = true;
    residual_kind_model& m = models.at(area, kind);
    m.area = area;
    m.kind = kind;
    m.covariance.family = family_of(in, in.field(line));
    m.covariance.range_km = bounded(in, line, "o alcance", 0, longest_km, true, false);
    m.covariance.nugget = bounded(in, line, "o efeito pepita", 0, 1, true, false);
    m.covariance.taper_km = bounded(in, line, "o corte", 0, longest_km, true, false);
    m.coast_km = bounded(in, line, "a escala da costa", 0, max_coast_scale_km, false, false);
    m.calibration = bounded(in, line, "a calibração", 0, max_calibration, false, false);
    // The count is checked against 0..max_residual_stations before the vector is sized to hold the
    // station lines that follow.
    m.stations.resize(static_cast<std::size_t>(in.integer(line, 0, static_cast<int>(max_residual_stations))));

    std::string_view errors = in.line();
    if (in.field(errors) != "error") in.fail("deveria começar com \"error\"");
    for (int month = 1; month <= month_count; ++month)
        m.surface_error[static_cast<std::size_t>(month)] = bounded(in, errors, "um erro", 0, 100, true, false);

    // Drift lines exist only with a coast term; without one drift_error copies surface_error, so
    // blending the two errors by fade leaves the surface's error.
    if (m.coast_km > 0)
        for (int month = 1; month <= month_count; ++month) {
            std::string_view drift = in.line();
            if (in.field(drift) != "drift") in.fail("deveria começar com \"drift\"");
            auto& c = m.drift_surface[static_cast<std::size_t>(month)];
            // c1..c10 go to elements 1..10 of the row, leaving elements 0 and 11 at zero.
            for (int k = 1; k <= model_terms; ++k) c[static_cast<std::size_t>(k)] = in.number(drift);
            m.drift_coast[static_cast<std::size_t>(month)] = in.number(drift);
            m.drift_error[static_cast<std::size_t>(month)] = bounded(in, drift, "um erro", 0, 100, true, false);
            // Exactly ten coefficients, b and e must fill the line; anything left over is
            // rejected.
            if (!line_file::rest(drift).empty()) in.fail("mais de doze números");
        }
    else
        m.drift_error = m.surface_error;

    for (residual_station& s : m.stations) {
        std::string_view row = in.line();
        s.code = std::string(in.field(row));
        s.place.lon = bounded(in, row, "a longitude", -180, 180, false, false);
        s.place.lat = bounded(in, row, "a latitude", -90, 90, false, false);
        s.alt = bounded(in, row, "a altitude", -500, 9000, false, false);
        // Element 0 is not a month; NaN there keeps it from ever passing for a residual.
        s.residual[0] = std::numeric_limits<double>::quiet_NaN();
        for (int month = 1; month <= month_count; ++month) {
            // The field is read from a copy so that row moves past it only when it is "-";
            // otherwise bounded parses the same field again from row.
            std::string_view probe = row;
            double& r = s.residual[static_cast<std::size_t>(month)];
            if (in.field(probe) == "-") {
                r = std::numeric_limits<double>::quiet_NaN();
                row = probe;
            } else {
                r = bounded(in, row, "um resíduo", -100, 100, false, false);
            }
        }
        if (!line_file::rest(row).empty()) in.fail("mais de doze resíduos");
    }
}

} // namespace

std::array<double, 3> on_sphere(geo_point place)
{
    constexpr double rad = std::numbers::pi / 180;
    const double cos_lat = std::cos(place.lat * rad);
    return {earth_radius_km * cos_lat * std::cos(place.lon * rad),
            earth_radius_km * cos_lat * std::sin(place.lon * rad), earth_radius_km * std::sin(place.lat * rad)};
}

double chord_km(geo_point a, geo_point b)
{
    const auto u = on_sphere(a), v = on_sphere(b);
    const double dx = u[0] - v[0], dy = u[1] - v[1], dz = u[2] - v[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::string_view family_name(covariance_family family)
{
    return family == covariance_family::matern32 ? "matern32" : "exponential";
}

double coast_term(double d_km, double scale_km)
{
    // Distances beyond coast_term_reach scales are capped: with a 50 km scale, every place more
    // than 150 km inland gets e⁻³.
    return std::exp(-std::min(d_km, coast_term_reach * scale_km) / scale_km);
}

double wendland(double s)
{
    // Written as !(s < 1) so a NaN s also gives 0.
    if (!(s < 1)) return 0;
    const double t = 1 - s;
    const double t2 = t * t;
    // For example, s = 0.5 gives t⁴ = 0.0625 times 3, which is 0.1875.
    return t2 * t2 * (1 + 4 * s);
}

double residual_covariance::operator()(double d_km) const
{
    // Returns before any exponential is computed, so distances past the taper cost nothing.
    if (d_km >= taper_km) return 0;
    const double s = d_km / range_km;
    double spread = 0;
    if (family == covariance_family::matern32) {
        // Matérn 3/2: (1 + √3·s)·e^(−√3·s), where s is the distance in ranges.
        const double a = std::sqrt(3.0) * s;
        spread = (1 + a) * std::exp(-a);
    } else {
        spread = std::exp(-s);
    }
    return (1 - nugget) * spread * wendland(d_km / taper_km);
}

const residual_kind_model& residual_models::at(int area, int kind) const
{
    return model.at(static_cast<std::size_t>(area)).at(static_cast<std::size_t>(kind));
}

residual_kind_model& residual_models::at(int area, int kind)
{
    return model.at(static_cast<std::size_t>(area)).at(static_cast<std::size_t>(kind));
}

void index_coast(residual_models& models)
{
    // The index must reach as far as the widest coast term, for example 3 · 60 km = 180 km; if no
    // model has a coast term the reach is 0 and no index is built.
    double reach = 0;
    for (int area = 1; area <= area_count; ++area)
        for (int kind = 1; kind <= kind_count; ++kind)
            reach = std::max(reach, coast_term_reach * models.at(area, kind).coast_km);
    models.coast_index = reach > 0 ? std::make_shared<const coast_distance>(models.coast, reach) : nullptr;
}

residual_models read_residual_models(const std::filesystem::path& path)
{
    line_file in(path);
    residual_models models;
    std::string_view head = in.line();
    if (in.integer(head, 0, model_count) != model_count)
        in.fail("deveria contar " + std::to_string(model_count) + " modelos, um por área e tipo");
    std::array<bool, model_count> seen{};
    for (int i = 0; i < model_count; ++i) read_model(in, models, seen);

    std::string_view lines = in.line();
    constexpr int most = static_cast<int>(max_coast_points);
    // Each line has at least two points, so no more than half the point cap can be lines.
    models.coast.resize(static_cast<std::size_t>(in.integer(lines, 0, most / 2)));
    std::size_t points = 0;
    for (auto& coast_line : models.coast) {
        std::string_view size = in.line();
        coast_line.resize(static_cast<std::size_t>(in.integer(size, 2, most)));
        points += coast_line.size();
        // The running total is checked after each line's size is read and before its points are
        // read.
        if (points > max_coast_points) in.fail("a costa passa de " + std::to_string(most) + " pontos");
        for (geo_point& p : coast_line) {
            std::string_view point = in.line();
            p.lon = bounded(in, point, "uma longitude da costa", coast_west, coast_east, false, false);
            p.lat = bounded(in, point, "uma latitude da costa", coast_south, coast_north, false, false);
        }
    }
    index_coast(models);
    return models;
}

} // namespace engine
