#!/usr/bin/env bash
# check_gdal_where_used.sh: GDAL (and the hundred libraries under it) is loaded only where it is
# used: by the map module and the grade module, never by the program at start nor by ruzerur-cli's
# other commands. Two facts, neither a timing:
#   - the libraries each binary needs, followed to the end (ldd): none of ruzerur and ruzerur-cli is
#     GDAL, and both modules do need it (so the check is seen to find GDAL where it is);
#   - the libraries each process maps, as the dynamic loader reports them (LD_DEBUG=files): the
#     program up to its first painted window and ruzerur-cli pontos, postos, serie and --version
#     load no GDAL; ruzerur-cli grade does, through its module.
# It runs on the build tree (BIN_DIR = MODULE_DIR = build/bin) and on an installed tree
# (BIN_DIR = PREFIX/bin, MODULE_DIR = PREFIX/lib/ruzerur/modules; see check_install_tree.sh).
#
#   tests/app/check_gdal_where_used.sh BIN_DIR MODULE_DIR
set -uo pipefail
bin=$1 modules=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
gdal='/libgdal\.so'

# The needed libraries, followed to the end.
for binary in "$bin/ruzerur" "$bin/ruzerur-cli" "$modules/ruzerur_map.so" "$modules/ruzerur_grade.so"; do
    if [ ! -f "$binary" ]; then
        fail "missing: $binary"
        continue
    fi
    if ! ldd "$binary" >"$work/ldd" 2>&1; then
        fail "ldd failed on $binary: $(cat "$work/ldd")"
        continue
    fi
    grep -q 'not found' "$work/ldd" && fail "$binary needs a library that is not found: $(grep 'not found' "$work/ldd")"
    case ${binary##*/} in
    *.so) grep -qE "$gdal" "$work/ldd" || fail "${binary##*/} does not need GDAL: the check cannot see it" ;;
    *) ! grep -qE "$gdal" "$work/ldd" || fail "${binary##*/} needs GDAL: $(grep -E "$gdal" "$work/ldd")" ;;
    esac
done

# The libraries a run maps. Each line of LD_DEBUG=files names a file the loader opens or the program
# loads; "run NAME GDAL|none COMMAND..." says which the run must show.
run() {
    local name=$1 want=$2
    shift 2
    LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loaded" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" >"$work/out" 2>"$work/err"
    local rc=$?
    cat "$work/loaded".* >"$work/loaded" 2>/dev/null
    rm -f "$work/loaded".*
    if [ "$rc" -ne 0 ]; then
        fail "$name: exit code $rc: $(head -c 400 "$work/err")"
    elif ! grep -q 'file=' "$work/loaded"; then
        fail "$name: the dynamic loader reported nothing (LD_DEBUG unsupported?)"
    elif [ "$want" = GDAL ]; then
        grep -qE "file=.*$gdal" "$work/loaded" || fail "$name: GDAL was not loaded"
    else
        ! grep -qE "file=.*$gdal" "$work/loaded" || fail "$name loaded GDAL"
    fi
    rm -f "$work/loaded"
}
printf 'lon,lat,alt\n-35.88,-7.23,551\n' >"$work/places.csv"
run "ruzerur-cli --version" none "$bin/ruzerur-cli" --version
run "ruzerur-cli pontos" none "$bin/ruzerur-cli" pontos "$work/places.csv"
run "ruzerur-cli postos" none "$bin/ruzerur-cli" postos --area 2
run "ruzerur-cli serie" none "$bin/ruzerur-cli" serie --lon -37.5 --lat -6 --alt 550
run "ruzerur-cli grade" GDAL "$bin/ruzerur-cli" grade --passo 0.5 --mes 1 --tipo tmed --saida "$work/grade.tif"
[ -s "$work/grade.tif" ] || fail "ruzerur-cli grade wrote no GeoTIFF"
run "ruzerur to its first window" none env QT_QPA_PLATFORM=offscreen RUZERUR_EXIT_AFTER_FIRST_PAINT=1 "$bin/ruzerur"

[ "$failures" -eq 0 ] && echo "GDAL where used: all checks passed"
exit $((failures > 0))
