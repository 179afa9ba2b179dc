// map_redraw_benchmark.cpp: what a month change costs the map window at its default cells (the
// shipped grid resampled to 0.025°): the month's estimates, their shading and isotherms worked out
// anew, then the map drawn, with and without a zoning query on it, for the surface and for the
// refined estimate (whose corrections of every cell are worked out once, before the loop; the
// time that takes is the counter refine_ms). Run it offscreen
// (QT_QPA_PLATFORM=offscreen) from the build folder: build/bin/map_redraw_benchmark.
#include <chrono>
#include <filesystem>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "windows/map/map_canvas.h"
#include "windows/map/map_scene.h"

namespace {

std::filesystem::path data_dir;

void month_change(benchmark::State& state)
{
    const MapData data(data_dir);
    MapScene scene(data);
    scene.setElevation(data.shippedElevation());
    if (state.range(1)) {
        const auto start = std::chrono::steady_clock::now();
        scene.setRefined(true);
        state.counters["refine_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!scene.refined()) state.SkipWithError("no refined estimate in the data folder");
    }
    if (state.range(0)) scene.setZoning({{1, engine::year_mean_period, 20, 26}, {3, engine::coldest_month_period, 15, 30}});
    MapCanvas canvas(scene, data.outlines(), &data.fitStations());
    canvas.resize(860, 800); // the map's part of the window at its first size
    canvas.showWholeMap();
    QImage screen(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    int month = 0;
    for (auto _ : state) {
        month = month % 12 + 1;
        scene.show({1, month}, &data.scales().front(), 1);
        QPainter painter(&screen);
        canvas.render(&painter);
    }
    state.counters["cells"] = double(scene.cells().geometry.cells());
    state.counters["isotherm_lines"] = double(scene.isolines().size());
}
BENCHMARK(month_change)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"zoning", "refined"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    data_dir = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
