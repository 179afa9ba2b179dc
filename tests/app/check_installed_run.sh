#!/usr/bin/env bash
# check_installed_run.sh: the installed program's conventional-station run. Installed (prefix
# /usr in a DESTDIR, read-only), it finds its data in share/ruzerur and writes the report in the
# user's data folder, made by the run; a portable copy (program and data in one writable folder)
# writes it beside itself, as the build tree does; a portable copy in a folder the user cannot
# write falls back to the user's folder. All three reports have the same bytes. The folder names
# are Latin-1, not valid UTF-8, and must be kept byte for byte.
#
# The program runs as an unprivileged user ("nobody" when this script runs as root, who may write
# anywhere), with HOME and XDG_DATA_HOME in a folder that user owns.
#
#   tests/app/check_installed_run.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
    owner=nobody:nogroup
else
    as_user=()
    owner=
fi

root="$work/$(printf 'instala\347\343o')" # "instalação" in Latin-1
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }
chmod -R a-w "$root"

portable="$work/$(printf 'port\341til')" # "portátil" in Latin-1
mkdir "$portable"
cp "$root/usr/bin/ruzerur" "$root/usr/share/ruzerur/"* "$portable/"

# A fresh home per run, owned by the user the program runs as; its data folder does not exist yet.
new_home() {
    local home="$work/home-$1"
    mkdir "$home"
    [ -z "$owner" ] || chown "$owner" "$home"
    echo "$home"
}

# Runs the station run of program with home; leaves the exit code in rc.
station_run() {
    local program=$1 home=$2
    "${as_user[@]}" env -u LSAN_OPTIONS HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
        XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR= QT_QPA_PLATFORM=offscreen RUZERUR_TEST_STATION_RUN=1 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program" >"$work/out" 2>"$work/err"
    rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "--- $program said:" >&2
        cat "$work/out" "$work/err" >&2
    fi
}

# 1. Installed: data in the read-only share/ruzerur, the report in the user's folder.
home=$(new_home installed)
station_run "$root/usr/bin/ruzerur" "$home"
installed_report="$home/.local/share/Ruzerur/dados.txt"
[ "$rc" -eq 0 ] || fail "installed: the station run failed (exit code $rc)"
[ -s "$installed_report" ] || fail "installed: no report in the user's data folder"
[ ! -e "$root/usr/bin/dados.txt" ] && [ ! -e "$root/usr/share/ruzerur/dados.txt" ] ||
    fail "installed: a report was written in the install"
# The folders the run made for the user's data are the user's alone, as the XDG base directories
# ask (once 0755).
for folder in "$home/.local" "$home/.local/share" "$home/.local/share/Ruzerur"; do
    [ "$(stat -c %a "$folder" 2>/dev/null)" = 700 ] || fail "installed: $folder has mode $(stat -c %a "$folder" 2>&1), not 700"
done

# 2. Portable and writable: the report beside the program, none in the user's folder.
[ -z "$owner" ] || chown -R "$owner" "$portable"
home=$(new_home portable)
station_run "$portable/ruzerur" "$home"
[ "$rc" -eq 0 ] || fail "portable: the station run failed (exit code $rc)"
[ -s "$portable/dados.txt" ] || fail "portable: no report beside the program"
[ ! -e "$home/.local/share/Ruzerur" ] || fail "portable: the user's data folder was made"
cmp "$installed_report" "$portable/dados.txt" || fail "the installed and the portable report differ"

# 3. Portable in a folder the user cannot write: the report in the user's folder.
mv "$portable/dados.txt" "$work/portable_report.txt"
chmod a-w "$portable"
home=$(new_home read-only)
station_run "$portable/ruzerur" "$home"
[ "$rc" -eq 0 ] || fail "read-only portable: the station run failed (exit code $rc)"
[ ! -e "$portable/dados.txt" ] || fail "read-only portable: a report was written beside the program"
cmp "$work/portable_report.txt" "$home/.local/share/Ruzerur/dados.txt" ||
    fail "read-only portable: the report in the user's folder differs or is missing"

[ "$failures" -eq 0 ] && echo "installed station run: all checks passed"
exit $((failures > 0))
