#!/usr/bin/env bash
# take_place_screenshots.sh: takes docs/place_climograph.png, docs/place_series.png,
# docs/place_comparison.png and docs/place_indices.png, the window "Estimativa para um local" from
# the real program, under a private Xvfb display with openbox as the window manager. The window is
# opened from the keyboard (Alt+E, then the last item of "Estimativas"), then Campina Grande is
# chosen by typing its name without accents in the search box; "Comparar" keeps it, and Petrolina
# and Garanhuns join it.
#
#   docs/take_place_screenshots.sh [build-dir]
#
# Needs (Debian): xvfb openbox imagemagick xdotool
set -euo pipefail
cd "$(dirname "$0")/.."
source docs/screen_session.sh
start_screen 70
start_program "${1:-build}"

# A seat chosen by its name typed in the search box (Alt+M), over what the box held.
choose() {
    xdotool key alt+m ctrl+a
    xdotool type --delay 60 "$1"
    sleep 1
    xdotool key Down Return
    sleep 1
}

xdotool key --window "$main" alt+e
sleep 1
xdotool key Up Return
sleep 2 # the menu closes before the search, which fails on a window that goes as it looks
place=$(xdotool search --sync --onlyvisible --name 'Estimativa para um local$' | head -n 1)
xdotool windowactivate --sync "$place" || true
choose "campina grande"
import -frame -window "$place" docs/place_climograph.png
xdotool key alt+s
sleep 1
import -frame -window "$place" docs/place_series.png
xdotool key alt+c alt+o
choose "petrolina"
xdotool key alt+o
choose "garanhuns"
import -frame -window "$place" docs/place_comparison.png
xdotool key alt+d
sleep 1
import -frame -window "$place" docs/place_indices.png
echo "wrote docs/place_climograph.png, docs/place_series.png, docs/place_comparison.png and docs/place_indices.png"
