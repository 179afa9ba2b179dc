#!/usr/bin/env bash
# take_screenshots.sh: photographs the point-file chooser, the series window and the information
# windows under Xvfb with the openbox window manager, into docs/.
#
#   tests/secondary_windows/take_screenshots.sh <build dir>
#
# Needs the Debian packages xvfb, openbox and imagemagick, and a build of window_showcase.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:?usage: $0 <build dir>}
showcase=$build/bin/window_showcase
display=:97

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display openbox &
openbox=$!
trap 'kill "$openbox" "$xvfb" 2>/dev/null || true' EXIT
sleep 1

shoot() { # <window> <picture>
    local out=/tmp/window_showcase.$$ pid id
    DISPLAY=$display QT_QPA_PLATFORM=xcb "$showcase" "$1" >"$out" &
    pid=$!
    for _ in $(seq 50); do [ -s "$out" ] && break; sleep 0.1; done
    sleep 1
    id=$(head -n1 "$out")
    DISPLAY=$display import -window "$id" -frame "docs/$2"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -f "$out"
    echo "docs/$2"
}

shoot chooser point_chooser.png
shoot series series_window.png
shoot about about_window.png
shoot help help_window.png
shoot address address_window.png
