#!/usr/bin/python3
"""Measures ruzerur-cli on 10^3 .. 10^6 random places inside the nine states, beside its floor and
what a user would otherwise write, interleaved in one run.

    bench/cli/measure_cli.py [BUILD_DIR] [--sizes 1000,10000,100000,1000000] [--repeats 3] [--work DIR]

BUILD_DIR (default build) holds bin/ruzerur-cli and bin/make_places (built with the benchmarks).
For each size, make_places writes the places (nome, lon, lat, alt, area, uf), and each round runs,
in a rotating order:
  csv       ruzerur-cli pontos PLACES --formato csv            (area of each place from its state; the
            input's six columns kept before the estimates, as by default)
  refined   ruzerur-cli pontos PLACES --formato csv --estimativa refinada (the same, refined)
  cat       cat of a file holding the same bytes as csv's output: the floor of writing them
  pandas    bench/cli/pandas_estimate.py: pandas + numpy, the same CSV in, the 36 quadratics
            vectorised, the same columns out (the area comes with the input; it has no outlines)
  report    ruzerur-cli pontos PLACES --area 2 --formato relatorio (for the cost per output byte)
Every output goes to a file in the work folder. Times are medians of the rounds, wall clock and
processor time (user + system); peak memory is the child's maximum resident set (both from wait4).
Needs python3-pandas and python3-numpy from Debian for the pandas column (apt-get install
python3-pandas python3-numpy); without them that column is left out.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run(argv, out_path):
    """Wall time (s), processor time (user + system, s) and peak resident memory (MB) of one run
    with stdout to out_path."""
    with open(out_path, "wb") as out:
        start = time.perf_counter()
        child = subprocess.Popen(argv, stdout=out, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{' '.join(argv)} ended with status {child.returncode}")
    return elapsed, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def have_pandas():
    return subprocess.run(["/usr/bin/python3", "-c", "import numpy, pandas"], capture_output=True).returncode == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--sizes", default="1000,10000,100000,1000000")
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--work", default="/tmp/ruzerur-bench-cli")
    args = parser.parse_args()
    bin_dir = os.path.abspath(os.path.join(args.build, "bin"))
    cli = os.path.join(bin_dir, "ruzerur-cli")
    os.makedirs(args.work, exist_ok=True)
    pandas = have_pandas()
    if not pandas:
        print("pandas and numpy are missing (apt-get install python3-pandas python3-numpy): "
              "the pandas column is left out", file=sys.stderr)

    rows = []
    for size in (int(s) for s in args.sizes.split(",")):
        places = os.path.join(args.work, f"places_{size}.csv")
        with open(places, "wb") as out:
            subprocess.run([os.path.join(bin_dir, "make_places"), str(size), "1"], stdout=out, check=True)
        floor = os.path.join(args.work, f"floor_{size}.csv")
        run([cli, "pontos", places, "--formato", "csv"], floor)
        commands = {
            "csv": ([cli, "pontos", places, "--formato", "csv"], "csv.out"),
            "refined": ([cli, "pontos", places, "--formato", "csv", "--estimativa", "refinada"], "refined.out"),
            "cat": (["cat", floor], "cat.out"),
            "report": ([cli, "pontos", places, "--area", "2", "--formato", "relatorio"], "report.out"),
        }
        if pandas:
            commands["pandas"] = (["/usr/bin/python3", os.path.join(HERE, "pandas_estimate.py"), bin_dir, places,
                                   os.path.join(args.work, "pandas.out")], "pandas.stdout")
        times = {name: [] for name in commands}
        cpu = {name: [] for name in commands}
        memory = {name: 0.0 for name in commands}
        names = list(commands)
        for round_ in range(args.repeats):
            for name in names[round_ % len(names):] + names[:round_ % len(names)]:
                argv, out = commands[name]
                elapsed, processor, peak = run(argv, os.path.join(args.work, out))
                times[name].append(elapsed)
                cpu[name].append(processor)
                memory[name] = max(memory[name], peak)
        row = {"size": size, "csv_bytes": os.path.getsize(floor),
               "report_bytes": os.path.getsize(os.path.join(args.work, "report.out"))}
        for name in names:
            row[name] = statistics.median(times[name])
            row[name + "_cpu"] = statistics.median(cpu[name])
            row[name + "_mb"] = memory[name]
        rows.append(row)
        print(f"{size:>9} places done", file=sys.stderr)

    print("Wall-clock medians (s), peak memory (MB); ns/B: nanoseconds per output byte, wall clock and, in\n"
          "brackets, processor time (user + system).")
    print(f"{'places':>9} {'csv s':>7} {'csv MB':>7} {'cat s':>7} {'csv/cat':>8} {'pandas s':>9} {'pandas MB':>10} "
          f"{'pandas/csv':>11} {'report s':>9} {'report MB':>10} {'ns/B csv':>14} {'ns/B report':>14}")
    for r in rows:
        p = (f"{r['pandas']:9.3f} {r['pandas_mb']:10.1f} {r['pandas'] / r['csv']:11.1f}" if pandas
             else f"{'-':>9} {'-':>10} {'-':>11}")
        per_byte = {f: f"{1e9 * r[f] / r[f + '_bytes']:.2f} ({1e9 * r[f + '_cpu'] / r[f + '_bytes']:.2f})"
                    for f in ("csv", "report")}
        print(f"{r['size']:>9} {r['csv']:7.3f} {r['csv_mb']:7.1f} {r['cat']:7.3f} {r['csv'] / r['cat']:8.1f} {p} "
              f"{r['report']:9.3f} {r['report_mb']:10.1f} {per_byte['csv']:>14} {per_byte['report']:>14}")
    print(f"\n{'places':>9} {'refined s':>10} {'refined MB':>11} {'refined/csv':>12}")
    for r in rows:
        print(f"{r['size']:>9} {r['refined']:10.3f} {r['refined_mb']:11.1f} {r['refined'] / r['csv']:12.2f}")
    last = rows[-1]
    print(f"\nAt {last['size']} places: csv {last['csv_bytes'] / 1e6:.0f} MB in {last['csv']:.2f} s, "
          f"peak {last['csv_mb']:.1f} MB (target <= 50 MB); {last['csv'] / last['cat']:.1f} x the cat floor; "
          + (f"{last['pandas'] / last['csv']:.1f} x faster than pandas (target >= 30 x); " if pandas else "")
          + f"report {1e9 * last['report'] / last['report_bytes']:.2f} ns per output byte "
          f"({1e9 * last['report_cpu'] / last['report_bytes']:.2f} processor) against the csv's "
          f"{1e9 * last['csv'] / last['csv_bytes']:.2f} ({1e9 * last['csv_cpu'] / last['csv_bytes']:.2f}) "
          "(target: not above); the refined estimate "
          f"{last['refined'] / last['csv']:.2f} x the surface's time (target <= 2), peak {last['refined_mb']:.1f} MB.")


if __name__ == "__main__":
    main()
