#!/usr/bin/env bash
# measure_startup.sh: whole-process start-up of the program, from exec to its first painted main
# window and exit, beside a bare Qt window built in the same tree. Prints the median wall time
# and the median peak resident memory of each over several runs, and their ratios.
#
#   bench/startup/measure_startup.sh [build-dir] [runs]
#
# Runs under a private Xvfb display when Xvfb is installed (Debian: xvfb), otherwise with Qt's
# offscreen platform. Needs GNU time (Debian: time) for the peak memory.
set -euo pipefail
build=${1:-build}
runs=${2:-15}
program="$build/bin/ruzerur"
bare="$build/bin/bare_window"
for exe in "$program" "$bare"; do
    [ -x "$exe" ] || { echo "missing $exe: build the project first" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if command -v Xvfb >/dev/null; then
    display=":$((90 + RANDOM % 9))"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    export DISPLAY="$display" QT_QPA_PLATFORM=xcb
    platform="xcb on Xvfb $display (1280x1024, no window manager)"
else
    export QT_QPA_PLATFORM=offscreen
    platform="offscreen"
fi
export RUZERUR_EXIT_AFTER_FIRST_PAINT=1

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One run: prints "wall-milliseconds cpu-milliseconds peak-kilobytes". CPU time (user + system)
# is steadier than wall time on a busy machine.
run_once() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f "%M %U %S" -o /tmp/ruzerur_startup_time.$$ "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    read -r kb user system < <(tail -n 1 /tmp/ruzerur_startup_time.$$)
    echo "$(((end - start) / 1000000)) $(awk -v u="$user" -v s="$system" 'BEGIN {printf "%d", (u + s) * 1000}') $kb"
}

measure() {
    local exe=$1 walls=() cpus=() rsses=()
    run_once "$exe" >/dev/null # warm the file cache
    for _ in $(seq "$runs"); do
        read -r wall cpu kb < <(run_once "$exe")
        walls+=("$wall")
        cpus+=("$cpu")
        rsses+=("$kb")
    done
    echo "$(printf '%s\n' "${walls[@]}" | median) $(printf '%s\n' "${cpus[@]}" | median)" \
        "$(printf '%s\n' "${rsses[@]}" | median)"
}

read -r program_ms program_cpu program_kb < <(measure "$program")
read -r bare_ms bare_cpu bare_kb < <(measure "$bare")
rm -f /tmp/ruzerur_startup_time.$$

echo "platform: $platform; $runs runs each, medians"
awk -v pm="$program_ms" -v pc="$program_cpu" -v pk="$program_kb" \
    -v bm="$bare_ms" -v bc="$bare_cpu" -v bk="$bare_kb" 'BEGIN {
    printf "%-12s %10s %10s %14s\n", "", "wall (ms)", "CPU (ms)", "peak RSS (MB)"
    printf "%-12s %10d %10d %14.1f\n", "ruzerur", pm, pc, pk / 1024
    printf "%-12s %10d %10d %14.1f\n", "bare window", bm, bc, bk / 1024
    printf "ratio: wall %.2f, CPU %.2f, memory %.2f\n", pm / bm, (bc ? pc / bc : 0), pk / bk
}'
