#!/usr/bin/python3
"""Measures ruzerur-cli grade on the Northeast at about 1 km (cells of 0.009 degrees over the shipped
elevation grid, resampled bilinearly), beside the same places through ruzerur-cli pontos and GDAL's
own write of the same raster (the floor), interleaved in one run.

    bench/grid/measure_grid.py [BUILD_DIR] [--step 0.009] [--repeats 3] [--work DIR]

BUILD_DIR (default build) holds bin/ruzerur-cli and bin/grid_tool (built with the benchmarks). Each
round runs, in a rotating order:
  grade     ruzerur-cli grade --passo STEP --saida grade.tif   (36 bands, DEFLATE, tiled)
  pontos    ruzerur-cli pontos cells.csv --saida pontos.csv    (the same land cells as places,
            made once by grid_tool places; the area of each from its state)
  floor     grid_tool floor: GDAL writing grade.tif's bands again from memory, with grade's options
Then grid_tool estimate times the 36 estimates of every land cell alone (best of five, processor
time, one core). Times are medians of the rounds, wall clock and processor time (user + system);
peak memory is the child's maximum resident set (both from wait4).
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def run(argv):
    """Wall time (s), processor time (s), peak memory (MB) and standard output of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out = child.stdout.read()
    err = child.stderr.read()
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(argv)} failed: {err.decode(errors='replace')}")
    return elapsed, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024, out.decode()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--step", default="0.009")
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--work", default="/tmp/ruzerur-grid-bench")
    args = parser.parse_args()
    binary = os.path.join(args.build, "bin")
    cli, tool = os.path.join(binary, "ruzerur-cli"), os.path.join(binary, "grid_tool")
    os.makedirs(args.work, exist_ok=True)
    work = lambda name: os.path.join(args.work, name)
    run([tool, "places", binary, args.step, work("cells.csv")])
    places = sum(1 for _ in open(work("cells.csv"))) - 1
    steps = {
        "grade": lambda: run([cli, "grade", "--passo", args.step, "--saida", work("grade.tif")]),
        "pontos": lambda: run([cli, "pontos", work("cells.csv"), "--saida", work("pontos.csv")]),
        "floor": lambda: run([tool, "floor", work("grade.tif"), work("floor.tif")]),
    }
    steps["grade"]()  # the floor reads grade's output
    times = {name: [] for name in steps}
    names = list(steps)
    for round_ in range(args.repeats):
        for name in names[round_ % len(names):] + names[: round_ % len(names)]:
            wall, cpu, memory, out = steps[name]()
            if name == "floor":  # the write alone, as the tool timed it
                parts = out.split()
                wall, cpu = float(parts[2]), float(parts[4])
            times[name].append((wall, cpu, memory))
    estimate = run([tool, "estimate", binary, args.step])[3].strip()
    size = os.path.getsize(work("grade.tif")) / 1e6
    print(f"{places} land cells of {args.step} degrees, 36 values each; grade.tif {size:.1f} MB")
    print(f"estimates alone: {estimate}")
    print("| run | wall (s) | processor (s) | peak memory (MB) |")
    print("|---|---:|---:|---:|")
    for name in names:
        wall = statistics.median(t[0] for t in times[name])
        cpu = statistics.median(t[1] for t in times[name])
        memory = max(t[2] for t in times[name])
        print(f"| {name} | {wall:.2f} | {cpu:.2f} | {memory:.0f} |")


if __name__ == "__main__":
    main()
