# screen_session.sh: sourced by the screenshot scripts: a private Xvfb display with openbox as the
# window manager, so captions and borders show as a user sees them, stopped when the script ends.
#
#   source docs/screen_session.sh; start_screen [first-display-number]; start_program [build-dir]
#
# Needs (Debian): xvfb openbox imagemagick xdotool

screen_pids=()
stop_screen() { for pid in "${screen_pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }

# Checks the tools, starts Xvfb (1024x768, or SCREEN_SIZE) and openbox on a free-looking display, exports DISPLAY and
# stops them at exit; a program the caller starts in the background can join with screen_pids+=($!).
start_screen() {
    for tool in Xvfb openbox import xdotool; do
        command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb openbox imagemagick xdotool)" >&2; exit 1; }
    done
    trap stop_screen EXIT
    export DISPLAY=":$((${1:-80} + RANDOM % 9))"
    Xvfb "$DISPLAY" -screen 0 "${SCREEN_SIZE:-1024x768}x24" -nolisten tcp >/dev/null 2>&1 &
    screen_pids+=($!)
    sleep 1
    openbox >/dev/null 2>&1 &
    screen_pids+=($!)
    sleep 1
}

# Starts the program of a build folder (default build) in the background and sets main, its main
# window, and menu, the height of its menu bar: the client area under it is 388 x 340 pixels.
start_program() {
    local program="${1:-build}/bin/ruzerur"
    [ -x "$program" ] || { echo "missing $program: build the project first" >&2; exit 1; }
    QT_QPA_PLATFORM=xcb LANG=pt_BR.UTF-8 "$program" >/dev/null 2>&1 &
    screen_pids+=($!)
    main=$(xdotool search --sync --onlyvisible --name '^Ruzerur - 2\.0$' | head -n 1)
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$main")"
    menu=$((HEIGHT - 340))
}
