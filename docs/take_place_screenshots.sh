#!/usr/bin/env bash
# take_place_screenshots.sh: takes docs/place_climograph.png and docs/place_series.png, the window
# "Estimativa para um local" from the real program, under a private Xvfb display with openbox as
# the window manager. The window is opened by a click on the main window's map of area 2, then
# Campina Grande is chosen by typing its name without accents in the search box.
#
#   docs/take_place_screenshots.sh [build-dir]
#
# Needs (Debian): xvfb openbox imagemagick xdotool
set -euo pipefail
cd "$(dirname "$0")/.."
source docs/screen_session.sh
start_screen 70
# The main window's map of area 2 lies in the right half of its client area.
start_program "${1:-build}"
xdotool mousemove --window "$main" 290 "$((menu + 150))" click 1
place=$(xdotool search --sync --onlyvisible --name 'Estimativa para um local$' | head -n 1)
sleep 1
xdotool windowactivate --sync "$place" || true
xdotool key --window "$place" alt+m
xdotool type --delay 60 "campina grande"
sleep 1
xdotool key Down Return
sleep 1
import -frame -window "$place" docs/place_climograph.png
xdotool key alt+s
sleep 1
import -frame -window "$place" docs/place_series.png
echo "wrote docs/place_climograph.png and docs/place_series.png"
