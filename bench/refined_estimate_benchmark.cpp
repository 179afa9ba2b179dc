// refined_estimate_benchmark.cpp: the refined estimate per place beside the surface's, on the
// shipped data files, for random places inside the nine states (as bench/cli/make_places draws
// them), alone and in the loop of a CSV table (state lookup, estimate, row), which is what the
// command line does per place.
//
//   build/bin/refined_estimate_benchmark [--benchmark_repetitions=5 ...]
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>

#include "engine/core/area_limits.h"
#include "engine/files/data_location.h"
#include "engine/geography/state_map.h"
#include "engine/model/coefficients.h"
#include "engine/model/place_checks.h"
#include "engine/refined/refined_estimate.h"
#include "engine/refined/residual_model.h"
#include "engine/reports/estimate_csv.h"

namespace {

struct place
{
    double lon = 0, lat = 0, alt = 0;
    int area = 0;
};

// The data files beside the program, read once: outlines, the three areas' surfaces and their
// refined estimates, and 4,096 random places.
struct fixture
{
    engine::state_map map;
    std::array<engine::model_by_month, engine::area_count + 1> surface;
    std::array<engine::refined_area, engine::area_count + 1> refined;
    std::vector<place> places;

    fixture()
    {
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
        const std::filesystem::path data = engine::find_data_dir(exe.parent_path());
        map = engine::read_state_map(data / engine::state_outline_file_name);
        const engine::residual_models models = engine::read_residual_models(data / engine::residual_model_file_name);
        for (int area = 1; area <= engine::area_count; ++area) {
            const auto a = static_cast<std::size_t>(area);
            surface[a] = engine::arrange_by_month(engine::load_coefficients(data, engine::area_table[a].code));
            refined[a] = engine::refined_area(models, area);
        }
        std::mt19937_64 random(1);
        std::uniform_real_distribution<double> lon(-48.8, -34.7), lat(-18.4, -1.0), height(0, 1);
        while (places.size() < 4096) {
            const engine::geo_point p{lon(random), lat(random)};
            const engine::state_outline* state = map.state_at(p);
            if (!state || state->area == 0) continue;
            const double top = engine::series_limits[static_cast<std::size_t>(state->area)].altitude.highest();
            places.push_back({p.lon, p.lat, height(random) * top, state->area});
        }
    }
};

const fixture& data()
{
    static const fixture f;
    return f;
}

void per_place(benchmark::State& bench)
{
    bench.SetItemsProcessed(static_cast<int64_t>(bench.iterations()));
    bench.counters["ns_per_place"] = benchmark::Counter(static_cast<double>(bench.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The surface of every kind and month at one place.
void Surface(benchmark::State& bench)
{
    const fixture& f = data();
    std::size_t i = 0;
    for (auto _ : bench) {
        const place& p = f.places[i++ % f.places.size()];
        auto values = engine::estimate_place(f.surface[static_cast<std::size_t>(p.area)], p.lon, p.lat, p.alt);
        benchmark::DoNotOptimize(values);
    }
    per_place(bench);
}
BENCHMARK(Surface);

// The surface refined: 36 values, with or without their 36 standard errors.
void Refined(benchmark::State& bench)
{
    const fixture& f = data();
    const bool with_errors = bench.range(0) != 0;
    std::size_t i = 0;
    for (auto _ : bench) {
        const place& p = f.places[i++ % f.places.size()];
        const auto a = static_cast<std::size_t>(p.area);
        auto values = engine::estimate_place(f.surface[a], p.lon, p.lat, p.alt);
        engine::place_estimates errors;
        f.refined[a].refine(values, with_errors ? &errors : nullptr, p.lon, p.lat, p.alt);
        benchmark::DoNotOptimize(values);
        benchmark::DoNotOptimize(errors);
    }
    per_place(bench);
}
BENCHMARK(Refined)->ArgName("errors")->Arg(0)->Arg(1);

// What the command line does per place for a CSV table: the state that holds it, the estimates
// (refined or not) and the row.
void CsvRow(benchmark::State& bench)
{
    const fixture& f = data();
    const bool refine = bench.range(0) != 0;
    std::string out;
    std::size_t i = 0;
    for (auto _ : bench) {
        const place& p = f.places[i++ % f.places.size()];
        const engine::state_outline* state = engine::state_of_place(f.map, p.lon, p.lat);
        const auto a = static_cast<std::size_t>(state ? state->area : p.area);
        auto values = engine::estimate_place(f.surface[a], p.lon, p.lat, p.alt);
        if (refine) f.refined[a].refine(values, nullptr, p.lon, p.lat, p.alt);
        engine::append_csv_row(out,
                               {"Local", p.lon, p.lat, p.alt, static_cast<int>(a), state->abbreviation, &values, {}}, 0,
                               engine::comma_csv);
        if (out.size() > (1 << 20)) out.clear();
    }
    per_place(bench);
}
BENCHMARK(CsvRow)->ArgName("refined")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
