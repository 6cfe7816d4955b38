#!/usr/bin/env bash
# Runs a command inside a private virtual display with a window manager, for the tests that
# open real windows: a bare virtual display lacks the window manager's atoms, and a program
# that is not a full application dies on its first window there.
#   tools/with-display.sh COMMAND [ARGS...]
set -euo pipefail

for tool in Xvfb openbox; do
    command -v "$tool" > /dev/null || { echo "with-display: $tool is not installed" >&2; exit 1; }
done

workdir=$(mktemp -d)
xvfb_pid=""
wm_pid=""

cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2> /dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
    wait 2> /dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT

# Never display 0 or its neighbours: a program started without DISPLAY falls back to :0, and
# must not find this short-lived server there. Take the first number from 90 that starts.
display=""
for n in $(seq 90 189); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset > "$workdir/xvfb.log" 2>&1 &
    xvfb_pid=$!

    for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xvfb_pid" 2> /dev/null || break
        sleep 0.05
    done

    if kill -0 "$xvfb_pid" 2> /dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi

    wait "$xvfb_pid" 2> /dev/null || true
    xvfb_pid=""
done
[ -n "$display" ] || { echo "with-display: no virtual display would start" >&2; cat "$workdir/xvfb.log" >&2; exit 1; }

export DISPLAY="$display"
HOME="$workdir" openbox --sm-disable > "$workdir/openbox.log" 2>&1 &
wm_pid=$!

# give the window manager time to take the screen
for _ in $(seq 100); do
    if ! command -v xprop > /dev/null; then
        sleep 1
        break
    fi
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
    sleep 0.05
done

ORVANE_REAL_DISPLAY=1 "$@"
