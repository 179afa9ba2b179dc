// startup_pairs.cpp: start-up cost of the program beside a bare Qt window, measured in pairs.
//
//   startup_pairs PAIRS PROGRAM BARE
//
// Runs PROGRAM and BARE alternately (after one warm-up run of each), PAIRS times, each as its own
// process with RUZERUR_EXIT_AFTER_FIRST_PAINT=1 so it ends right after its first paint. Wall time
// is taken around fork and wait4; CPU time (user + system) and peak resident memory come from the
// rusage wait4 returns, in microseconds and kilobytes. The order within a pair alternates too
// (program first, then bare first), so neither profits from always running second. Prints the
// median of each measure for both programs, the ratio of those medians, and the median and range
// (smallest to largest) of the ratios of the pairs.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct run
{
    double wall_ms = 0;
    double cpu_ms = 0;
    double peak_mb = 0;
};

run run_once(const char* exe)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(126);
        execl(exe, exe, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("wait4");
        std::exit(2);
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end cleanly (status %d)\n", exe, status);
        std::exit(2);
    }
    const auto micros = [](const timeval& t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            (micros(usage.ru_utime) + micros(usage.ru_stime)) / 1000, double(usage.ru_maxrss) / 1024};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct measure
{
    const char* name;
    double run::*field;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s PAIRS PROGRAM BARE\n", argv[0]);
        return 2;
    }
    const int pairs = std::atoi(argv[1]);
    const char* program = argv[2];
    const char* bare = argv[3];
    setenv("RUZERUR_EXIT_AFTER_FIRST_PAINT", "1", 1);

    run_once(program); // warm the file cache and the display server
    run_once(bare);
    std::vector<run> programs, bares;
    for (int i = 0; i < pairs; ++i) {
        if (i % 2 == 0) {
            programs.push_back(run_once(program));
            bares.push_back(run_once(bare));
        } else {
            bares.push_back(run_once(bare));
            programs.push_back(run_once(program));
        }
    }

    std::printf("%d pairs after warm-up; medians, ratio of medians, and median [range] of the pairs' ratios\n", pairs);
    std::printf("%-16s %10s %10s %8s %24s\n", "", "program", "bare", "ratio", "pair ratios");
    const measure measures[] = {
        {"wall (ms)", &run::wall_ms}, {"CPU (ms)", &run::cpu_ms}, {"peak RSS (MB)", &run::peak_mb}};
    for (const measure& m : measures) {
        std::vector<double> p, b, ratios;
        for (int i = 0; i < pairs; ++i) {
            p.push_back(programs[std::size_t(i)].*m.field);
            b.push_back(bares[std::size_t(i)].*m.field);
            ratios.push_back(p.back() / b.back());
        }
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("%-16s %10.1f %10.1f %8.2f %10.2f [%.2f-%.2f]\n", m.name, median(p), median(b),
                    median(p) / median(b), median(ratios), *low, *high);
    }
    return 0;
}
