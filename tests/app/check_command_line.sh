#!/usr/bin/env bash
# check_command_line.sh: the program's command line, read whole before any window system is
# touched. "--help", "--version" and a wrong argument (message, exit code 2) are answered without
# any display; Qt's own options still work; a program whose data files are nowhere says so and
# ends.
#
#   tests/app/check_command_line.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Runs the program with no display at all; leaves its exit code, output and errors in rc, out, err.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$work/out" 2>"$work/err"
    rc=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

for option in --help -h; do
    run "$program" "$option"
    [ "$rc" -eq 0 ] || fail "$option: exit code $rc ($err)"
    [ "$(head -n 1 <<<"$out")" = "Uso: ruzerur [opções]" ] || fail "$option: first line: $(head -n 1 <<<"$out")"
    grep -q -- "-v, --version  mostra a versão do programa e termina" <<<"$out" || fail "$option: no --version line"
    [ -z "$err" ] || fail "$option: printed on standard error: $err"
done
for option in --version -v; do
    run "$program" "$option"
    [ "$rc" -eq 0 ] || fail "$option: exit code $rc ($err)"
    [ "$(head -n 1 <<<"$out")" = "ruzerur 2.0" ] || fail "$option: first line: $(head -n 1 <<<"$out")"
done
# Among Qt's own options (which take a value) the answer is the same.
run "$program" -platform xcb --version
[ "$rc" -eq 0 ] && [ "$(head -n 1 <<<"$out")" = "ruzerur 2.0" ] || fail "-platform xcb --version: $rc $out $err"

# Wrong arguments are told without any display: once the program aborted (exit code 134) trying to
# open one before it looked at them. Qt's own options around them change nothing.
for case in "--bogus|opção desconhecida: --bogus" "-x|opção desconhecida: -x" \
    "relatorio.txt|argumento inesperado: relatorio.txt" "-style|opção mal formada"; do
    argument=${case%%|*} expected=${case#*|}
    for before in "" "-reverse"; do
        run "$program" $before "$argument"
        [ "$rc" -eq 2 ] || fail "$before $argument: exit code $rc ($err)"
        grep -qF "ruzerur: $expected" <<<"$err" || fail "$before $argument: message: $err"
    done
done
# An argument holding an escape sequence is shown escaped, not sent to the terminal.
run "$program" $'\e]0;falso\a'
[ "$rc" -eq 2 ] && grep -qF 'argumento inesperado: \x1B]0;falso\x07' <<<"$err" || fail "escape sequence: $rc $err"

# Qt's own options are taken by Qt: the program starts (and ends after its first paint).
run RUZERUR_EXIT_AFTER_FIRST_PAINT=1 "$program" -platform offscreen
[ "$rc" -eq 0 ] || fail "-platform offscreen: exit code $rc ($err)"

# A program copied without its data files: a message names both places looked in, exit code 1.
mkdir -p "$work/alone/bin"
cp "$program" "$work/alone/bin/ruzerur"
run QT_QPA_PLATFORM=offscreen RUZERUR_TEST_STATION_RUN=1 "$work/alone/bin/ruzerur"
[ "$rc" -eq 1 ] || fail "without data files: exit code $rc"
grep -qF "não foram encontrados" <<<"$err" || fail "without data files: message: $err"
grep -qF "$work/alone/bin" <<<"$err" && grep -qF "$work/alone/share/ruzerur" <<<"$err" ||
    fail "without data files: the places looked in are not named: $err"
[ ! -e "$work/alone/bin/dados.txt" ] || fail "without data files: a report was written"

[ "$failures" -eq 0 ] && echo "command line: all checks passed"
exit $((failures > 0))
