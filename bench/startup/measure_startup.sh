#!/usr/bin/env bash
# measure_startup.sh: whole-process start-up of the program, from exec to its first painted main
# window and exit, beside a bare Qt window of the same size built in the same tree, under Xvfb
# with a window manager and on Qt's offscreen platform. The two programs alternate run by run;
# CPU time and peak memory come from each process's own resource usage (see startup_pairs.cpp).
#
#   bench/startup/measure_startup.sh [build-dir] [pairs]      (pairs: 21 unless given)
#
# Needs xvfb and openbox (Debian packages) for the windowed platform.
set -euo pipefail
build=${1:-build}
pairs=${2:-21}
program="$build/bin/ruzerur"
bare="$build/bin/bare_window"
runner="$build/bin/startup_pairs"
for exe in "$program" "$bare" "$runner"; do
    [ -x "$exe" ] || { echo "missing $exe: build the project first" >&2; exit 1; }
done

xvfb_pid="" wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
    display=":$((90 + RANDOM % 9))"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    DISPLAY="$display" openbox >/dev/null 2>&1 &
    wm_pid=$!
    sleep 1
    echo "== xcb on Xvfb $display (1280x1024) with openbox"
    DISPLAY="$display" QT_QPA_PLATFORM=xcb "$runner" "$pairs" "$program" "$bare"
else
    echo "== Xvfb or openbox missing (apt-get install xvfb openbox): windowed platform skipped"
fi
echo
echo "== offscreen"
QT_QPA_PLATFORM=offscreen "$runner" "$pairs" "$program" "$bare"
