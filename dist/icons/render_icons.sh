#!/usr/bin/env bash
# render_icons.sh: renders the program's icon (org.ruzerur.Ruzerur.svg) to the PNG sizes the
# desktop and the windows use, 48/ and 256/. Run it after changing the SVG and commit the PNGs.
#
# Needs (Debian): librsvg2-bin (rsvg-convert)
set -euo pipefail
cd "$(dirname "$0")"
command -v rsvg-convert >/dev/null || { echo "needs rsvg-convert (apt-get install librsvg2-bin)" >&2; exit 1; }
for size in 48 256; do
    mkdir -p "$size"
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$size/org.ruzerur.Ruzerur.png" org.ruzerur.Ruzerur.svg
done
echo "wrote 48/org.ruzerur.Ruzerur.png and 256/org.ruzerur.Ruzerur.png"
