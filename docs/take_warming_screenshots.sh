#!/usr/bin/env bash
# take_warming_screenshots.sh: takes docs/map_warming_1.png and docs/map_warming_3.png, the window
# "Mapa de temperatura" from the real program under a private Xvfb display with openbox: the zoning
# query "T-Med, Ano (média) entre 18 e 23 °C" with the scenario +1 °C, then +3 °C, chosen in its
# "Cenário" box, and the table of today's km² beside the scenario's.
#
#   docs/take_warming_screenshots.sh [build-dir]
#
# Needs (Debian): xvfb openbox imagemagick xdotool
set -euo pipefail
cd "$(dirname "$0")/.."
source docs/screen_session.sh
SCREEN_SIZE=1280x960 start_screen 70 # room for the window's full size, and its zoning table
start_program "${1:-build}"
# "Estimativas", then its fourth item, "Mapa (zoneamento)".
xdotool mousemove --window "$main" 125 "$((menu / 2))" click 1
sleep 0.5
xdotool mousemove --window "$main" 192 "$((menu / 2 + 87))" click 1
map=$(xdotool search --sync --onlyvisible --name 'Mapa de temperatura$' | head -n 1)
sleep 2
xdotool windowactivate --sync "$map" || true
key() { xdotool key --window "$map" "$@"; sleep 0.4; }
typed() { xdotool type --window "$map" --delay 60 "$1"; sleep 0.4; }
# The zoning query: its box on, then the first condition's limits (after its kind and period).
key alt+z
key Tab Tab Tab ctrl+a
typed "18"
key Tab ctrl+a
typed "23"
key Tab
# The scenario, typed into the "Cenário" box.
key alt+n ctrl+a
typed "1"
key Return
sleep 1
import -frame -window "$map" docs/map_warming_1.png
key alt+n ctrl+a
typed "3"
key Return
sleep 1
import -frame -window "$map" docs/map_warming_3.png
echo "wrote docs/map_warming_1.png and docs/map_warming_3.png"
