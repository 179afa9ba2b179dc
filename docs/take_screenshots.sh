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
build=${1:-build}
program="$build/bin/ruzerur"
[ -x "$program" ] || { echo "missing $program: build the project first" >&2; exit 1; }
source docs/screen_session.sh
start_screen 80
QT_QPA_PLATFORM=xcb LANG=pt_BR.UTF-8 "$program" >/dev/null 2>&1 &
screen_pids+=($!)

main=$(xdotool search --sync --onlyvisible --name '^Ruzerur - 2\.0$' | head -n 1)
sleep 1
# Coordinates inside the main window: its client area is 388 x 340 pixels under the menu bar.
eval "$(xdotool getwindowgeometry --shell "$main")"
menu=$((HEIGHT - 340))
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
