#!/usr/bin/env bash
# take_map_screenshots.sh: takes docs/map_month.png and docs/map_zoning.png, the window "Mapa de
# temperatura" from the real program, under a private Xvfb display with openbox as the window
# manager. The window is opened from the main window's "Estimativas" menu; the first shot shows the
# minimum temperature of July, the second the zoning query "T-Med, Ano (média) entre 20 e 26 °C"
# together with "T-Min, Mês mais frio entre 15 e 30 °C", with the pointer's place in the status bar.
#
#   docs/take_map_screenshots.sh [build-dir]
#
# Needs (Debian): xvfb openbox imagemagick xdotool
set -euo pipefail
cd "$(dirname "$0")/.."
source docs/screen_session.sh
start_screen 60
start_program "${1:-build}"
# "Estimativas", then its fourth item, "Mapa (zoneamento)".
xdotool mousemove --window "$main" 125 "$((menu / 2))" click 1
sleep 0.5
xdotool mousemove --window "$main" 192 "$((menu / 2 + 87))" click 1
map=$(xdotool search --sync --onlyvisible --name 'Mapa de temperatura$' | head -n 1)
sleep 2
xdotool windowactivate --sync "$map" || true
key() { xdotool key --window "$map" "$@"; sleep 0.4; }
# T-Min (the kind box's third item), July (the period box's seventh).
key alt+t Down Down
key alt+p Home Down Down Down Down Down Down
eval "$(xdotool getwindowgeometry --shell "$map")"
xdotool mousemove $((X + 720)) $((Y + 300))   # over Paraíba
sleep 1
import -frame -window "$map" docs/map_month.png
key alt+t Home
key alt+p End Up Up
key alt+z
key alt+o
xdotool mousemove $((X + 600)) $((Y + 520))
sleep 1
import -frame -window "$map" docs/map_zoning.png
echo "wrote docs/map_month.png and docs/map_zoning.png"
