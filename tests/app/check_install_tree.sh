#!/usr/bin/env bash
# check_install_tree.sh: installs the build into a temporary DESTDIR (prefix /usr, as the Debian
# package does) and checks the tree: the program, every data file the build copies beside it,
# the desktop entry, the icons, the AppStream metainfo, a manual page for every program in bin/,
# the licence and the changelog; desktop-file-validate and appstreamcli pass on them.
#
#   tests/app/check_install_tree.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 source=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect() { [ -f "$root/usr/$1" ] || fail "not installed: /usr/$1"; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >"$root.log" 2>&1 || { cat "$root.log" >&2; exit 1; }
rm -f "$root.log"
usr=$root/usr
id=org.ruzerur.Ruzerur

[ -x "$usr/bin/ruzerur" ] || fail "not installed: /usr/bin/ruzerur"
# The modules, where the programs look for them, with the entry each is asked for: the place
# window's charts, the map window, ruzerur-cli's grade.
modules=$usr/lib/ruzerur/modules
for module in ruzerur_charts.so:ruzerur_place_chart_views ruzerur_map.so:ruzerur_open_map_window \
    ruzerur_grade.so:ruzerur_cli_grade; do
    file=$modules/${module%%:*}
    if [ ! -f "$file" ]; then
        fail "not installed: /usr/lib/ruzerur/modules/${module%%:*}"
    else
        nm -D --defined-only "$file" | grep -qw "${module#*:}" || fail "$file does not give ${module#*:}"
    fi
done
# GDAL only in the modules that use it, also as installed.
"$source/tests/app/check_gdal_where_used.sh" "$usr/bin" "$modules" || fail "GDAL where it is not used (installed tree)"

# No run path in what is installed (lintian's custom-library-search-path): the programs find their
# modules by their own path, and every library they link is the system's.
for binary in "$usr"/bin/* "$modules"/*; do
    if readelf -d "$binary" | grep -qE '\((RPATH|RUNPATH)\)'; then
        fail "${binary#"$root"} carries a run path: $(readelf -d "$binary" | grep -E 'R(UN)?PATH')"
    fi
done

# The data files: the files at the top of data/ but the notes, and the note on accuracy, the same
# bytes; nothing else.
expected_data=()
for file in "$source"/data/*; do
    name=${file##*/}
    [ -f "$file" ] || continue
    case $name in
    ACCURACY.md) ;;
    *.md | .gitattributes) continue ;;
    esac
    expected_data+=("$name")
    cmp -s "$file" "$usr/share/ruzerur/$name" || fail "/usr/share/ruzerur/$name is missing or differs from data/$name"
done
[ "${#expected_data[@]}" -ge 12 ] || fail "only ${#expected_data[@]} data files found in $source/data"
installed_count=$(find "$usr/share/ruzerur" -type f | wc -l)
[ "$installed_count" -eq "${#expected_data[@]}" ] ||
    fail "/usr/share/ruzerur holds $installed_count files, expected ${#expected_data[@]}"

expect "share/applications/$id.desktop"
expect "share/metainfo/$id.metainfo.xml"
expect "share/icons/hicolor/scalable/apps/$id.svg"
for size in 48 256; do
    png="$usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    expect "share/icons/hicolor/${size}x${size}/apps/$id.png"
    # Width and height are the two big-endian words at bytes 16..23 of a PNG.
    dimensions=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dimensions" = "${size}x${size}" ] || fail "$png is $dimensions, not ${size}x${size}"
done
expect share/doc/ruzerur/copyright
expect share/doc/ruzerur/changelog.gz
expect share/doc/ruzerur/README.data.md
grep -q "^License: MIT" "$usr/share/doc/ruzerur/copyright" || fail "the copyright file names no MIT licence"
grep -q "INMET" "$usr/share/doc/ruzerur/copyright" && grep -q "IBGE" "$usr/share/doc/ruzerur/copyright" &&
    grep -q "NOAA" "$usr/share/doc/ruzerur/copyright" || fail "the copyright file lacks a data credit"

# A manual page for every program installed, compressed and readable.
for program in "$usr"/bin/*; do
    page="$usr/share/man/man1/${program##*/}.1.gz"
    if [ ! -f "$page" ]; then
        fail "no manual page for ${program##*/}"
    elif ! gzip -dc "$page" | grep -q '^\.TH'; then
        fail "$page is not a manual page"
    fi
done

# The desktop entry starts the installed program and names an installed icon; the metainfo
# launches that entry.
desktop="$usr/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate failed on $desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "Icon= is not $id"
metainfo="$usr/share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate failed on $metainfo"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"

[ "$failures" -eq 0 ] && echo "install tree: all checks passed"
exit $((failures > 0))
