#!/usr/bin/env bash
# take_screenshots.sh: takes docs/main_window.png and docs/report_viewer.png from the real program,
# under a private Xvfb display with openbox as the window manager, so captions and borders show as
# a user sees them. The viewer shot is of a conventional-station run for March in area 2.
#
#   docs/take_screenshots.sh [build-dir]
#
# Needs (Debian): xvfb openbox imagemagick xdotool
set -euo pipefail
cd "$(dirname "$0")/.."
source docs/screen_session.sh
start_screen 80
start_program "${1:-build}"
click() { xdotool mousemove --window "$main" "$1" "$((menu + $2))" click 1; sleep 0.3; }

# March: three steps of the month scroll bar's right arrow.
for _ in 1 2 3; do click 146 80; done
xdotool mousemove --window "$main" 300 "$((menu + 320))"
sleep 0.5
import -window root docs/main_window.png

# "Postos convencionais", then the viewer with its frame.
click 92 140
viewer=$(xdotool search --sync --onlyvisible --name '^Ruzerur - 2\.0 - Relat' | head -n 1)
sleep 1
import -frame -window "$viewer" docs/report_viewer.png
echo "wrote docs/main_window.png and docs/report_viewer.png"
