#!/usr/bin/env bash
# take_installed_screenshot.sh: starts the installed program (the Debian package, /usr/bin/ruzerur)
# from its desktop entry as a normal user, under a private Xvfb display with openbox, runs the
# conventional stations of area 2 and takes docs/installed_program.png: the main window and the
# report viewer with their window icons. Then checks that the report is in the user's data folder.
#
#   docs/take_installed_screenshot.sh USER      (as root, with the package installed)
#
# Needs (Debian): xvfb openbox imagemagick xdotool libglib2.0-bin (gio)
set -euo pipefail
cd "$(dirname "$0")/.."
user=$1
home=$(getent passwd "$user" | cut -d: -f6)
desktop=/usr/share/applications/org.ruzerur.Ruzerur.desktop
[ -f "$desktop" ] || { echo "the package is not installed ($desktop is missing)" >&2; exit 1; }
out=$PWD/docs/installed_program.png
shot=$(mktemp --suffix=.png)
chmod 666 "$shot"

runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=pt_BR.UTF-8 SHOT="$shot" DESKTOP="$desktop" \
    SESSION="$PWD/docs/screen_session.sh" bash -s <<'SCRIPT'
set -euo pipefail
source "$SESSION"
start_screen 90
rm -f "$HOME/.local/share/Ruzerur/dados.txt"
# As the applications menu starts it: from the desktop entry.
gio launch "$DESKTOP" >/dev/null 2>&1 &
main=$(xdotool search --sync --onlyvisible --name '^Ruzerur - 2\.0$' | head -n 1)
screen_pids+=($(xdotool getwindowpid "$main"))
echo "WM_CLASS: $(xprop -id "$main" WM_CLASS | cut -d= -f2)"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$main")"
menu=$((HEIGHT - 340))
# "Postos convencionais"
xdotool mousemove --window "$main" 92 "$((menu + 140))" click 1
viewer=$(xdotool search --sync --onlyvisible --name '^Ruzerur - 2\.0 - Relat' | head -n 1)
# The viewer to the right, so both windows and their title-bar icons show.
xdotool windowmove "$viewer" 420 120
xdotool windowmove "$main" 20 250
sleep 1
import -window root "$SHOT"
report="$HOME/.local/share/Ruzerur/dados.txt"
[ -s "$report" ] && echo "report: $report ($(wc -c <"$report") bytes, first line: $(head -n 1 "$report" | tr -d '\r'))"
SCRIPT
cp "$shot" "$out"
rm -f "$shot"
echo "wrote $out"
