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

# the server picks a free display number and writes it to the descriptor
exec 3> "$workdir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset > "$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-

for _ in $(seq 100); do
    [ -s "$workdir/display" ] && break
    sleep 0.05
done
[ -s "$workdir/display" ] || { echo "with-display: the virtual display did not start" >&2; cat "$workdir/xvfb.log" >&2; exit 1; }

export DISPLAY=":$(head -n1 "$workdir/display")"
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
