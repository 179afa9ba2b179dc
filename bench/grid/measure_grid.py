#!/usr/bin/python3
"""Measures ruzerur-cli grade on the Northeast at about 1 km (cells of 0.009 degrees over the shipped
elevation grid, resampled bilinearly), beside the same places through ruzerur-cli pontos and GDAL's
own write of the same raster with the same options (the floor), interleaved in one run.

    bench/grid/measure_grid.py [BUILD_DIR] [--step 0.009] [--repeats 3] [--work DIR]
                               [--compressions zstd,deflate]

BUILD_DIR (default build) holds bin/ruzerur-cli and bin/grid_tool (built with the benchmarks). Each
round runs, in a rotating order, for each compression C:
  grade C   ruzerur-cli grade --passo STEP --compressao C --saida grade-C.tif (36 bands, tiled)
  floor C   grid_tool floor grade-C.tif floor-C.tif C: GDAL's own copy of the same bands from
            memory (its MEM driver) to a GeoTIFF with grade's creation options for C, as
            gdal_translate makes it; only the copy is timed
and once:
  pontos    ruzerur-cli pontos cells.csv --saida pontos.csv    (the same land cells as places,
            made once by grid_tool places; the area of each from its state)
Then grid_tool estimate times the 36 estimates of every land cell alone (best of five, processor
time, one core). Times are medians of the rounds, wall clock and processor time (user + system);
peak memory is the child's maximum resident set (both from wait4). The last column is grade's
median wall time over the floor's of the same compression.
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
    parser.add_argument("--compressions", default="zstd,deflate")
    args = parser.parse_args()
    binary = os.path.join(args.build, "bin")
    cli, tool = os.path.join(binary, "ruzerur-cli"), os.path.join(binary, "grid_tool")
    os.makedirs(args.work, exist_ok=True)
    work = lambda name: os.path.join(args.work, name)
    run([tool, "places", binary, args.step, work("cells.csv")])
    places = sum(1 for _ in open(work("cells.csv"))) - 1
    compressions = args.compressions.split(",")
    steps = {"pontos": lambda: run([cli, "pontos", work("cells.csv"), "--saida", work("pontos.csv")])}
    for c in compressions:
        grade, floor = work(f"grade-{c}.tif"), work(f"floor-{c}.tif")
        steps[f"grade {c}"] = lambda grade=grade, c=c: run(
            [cli, "grade", "--passo", args.step, "--compressao", c, "--saida", grade])
        steps[f"floor {c}"] = lambda grade=grade, floor=floor, c=c: run([tool, "floor", grade, floor, c])
        steps[f"grade {c}"]()  # the floor reads grade's output
    times = {name: [] for name in steps}
    names = list(steps)
    for round_ in range(args.repeats):
        for name in names[round_ % len(names):] + names[: round_ % len(names)]:
            wall, cpu, memory, out = steps[name]()
            if name.startswith("floor"):  # the write alone, as the tool timed it
                parts = out.split()
                wall, cpu = float(parts[2]), float(parts[4])
            times[name].append((wall, cpu, memory))
    estimate = run([tool, "estimate", binary, args.step])[3].strip()
    print(f"{places} land cells of {args.step} degrees, 36 values each")
    for c in compressions:
        print(f"grade-{c}.tif {os.path.getsize(work(f'grade-{c}.tif')) / 1e6:.1f} MB, "
              f"floor-{c}.tif {os.path.getsize(work(f'floor-{c}.tif')) / 1e6:.1f} MB")
    print(f"estimates alone: {estimate}")
    print("| run | wall (s) | processor (s) | peak memory (MB) | wall / floor's |")
    print("|---|---:|---:|---:|---:|")
    median = lambda name, i: statistics.median(t[i] for t in times[name])
    for name in names:
        memory = max(t[2] for t in times[name])
        ratio = ""
        if name.startswith("grade"):
            ratio = f"{median(name, 0) / median('floor' + name[5:], 0):.2f}"
        print(f"| {name} | {median(name, 0):.2f} | {median(name, 1):.2f} | {memory:.0f} | {ratio} |")


if __name__ == "__main__":
    main()
