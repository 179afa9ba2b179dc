// station_run_benchmark.cpp: cost of a 500-station, all-months station run (read the station file,
// estimate, write the report) beside a bare loop that formats and writes as many bytes, and the
// report's number formatting alone.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/app_state.h"
#include "engine/files/report_writer.h"
#include "engine/model/coefficients.h"
#include "engine/reports/runs.h"

namespace {

namespace fs = std::filesystem;

const fs::path& bench_dir()
{
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / "ruzerur_bench";
        fs::create_directories(d);
        const char* tags[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
        for (const char* suffix : {".med", ".max", ".min"}) {
            std::ofstream out(d / (std::string("mapi") + suffix), std::ios::binary);
            for (const char* tag : tags)
                out << tag << " 30.25 0.1 0.05 -0.0061 0.001 -0.002 1e-06 0.0003 2e-05 -1e-05 0.93\r\n";
        }
        std::ofstream stations(d / "mapi_postos.pst", std::ios::binary);
        stations << "500\r\n";
        for (int i = 0; i < 500; ++i)
            stations << -48 + (i % 70) * 0.1 << ' ' << -8 + (i / 70) * 0.9 << ' ' << i % 200 << ' ' << 300000 + i
                     << " 21 Posto pluviométrico " << i << "\r\n";
        return d;
    }();
    return dir;
}

void StationRun(benchmark::State& bench)
{
    engine::app_state state;
    engine::init_app_state(state, bench_dir());
    engine::select_area(state, 1);
    engine::read_coefficients(state, "mapi");
    for (auto _ : bench) engine::run_station_estimate(state, "mapi_postos.pst", [] {});
    const auto bytes = fs::file_size(bench_dir() / "dados.txt");
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * bytes));
    bench.counters["report_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(StationRun)->Unit(benchmark::kMillisecond);

// The floor: the same 1500 lines of 15 fixed-point numbers and a name, formatted with to_chars and
// written, without any reading, model or layout rules.
void BareFormatAndWrite(benchmark::State& bench)
{
    const fs::path path = bench_dir() / "bare.txt";
    for (auto _ : bench) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        char buf[32];
        for (int line = 0; line < 1500; ++line) {
            for (int k = 0; k < 15; ++k) {
                const double value = 20.0 + (line * 15 + k) * 0.001;
                const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
                out.write(buf, r.ptr - buf);
                out.write("         ", 14 - (r.ptr - buf)); // pad to the 14-column zone
            }
            out << "Posto pluviométrico " << line % 500 << "\r\n";
        }
    }
    const auto bytes = fs::file_size(path);
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * bytes));
    bench.counters["report_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BareFormatAndWrite)->Unit(benchmark::kMillisecond);

// The report's number formatting alone: a thousand temperatures through the monthly picture.
void FormatPicture(benchmark::State& bench)
{
    std::size_t bytes = 0;
    for (auto _ : bench)
        for (int i = 0; i < 1000; ++i) {
            const std::string text = engine::format_picture(18.0 + i * 0.0173, "  ####00.00");
            bytes += text.size();
            benchmark::DoNotOptimize(text.data());
        }
    bench.SetItemsProcessed(static_cast<int64_t>(bench.iterations()) * 1000);
    bench.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(FormatPicture)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
