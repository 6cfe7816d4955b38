#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/build.sh

# Tests that put the hosted editor in a real window need a display with a window manager: the
# framework's X code relies on atoms that a bare X server lacks, and dies without them. With
# no display, the suite runs in a private virtual one with openbox; both end with the script.
xvfb_pid=""
wm_pid=""
scratch=$(mktemp -d)

stop_display() {
    if [ -n "$wm_pid" ]; then kill "$wm_pid" 2> /dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2> /dev/null || true; fi
    if [ -n "$wm_pid$xvfb_pid" ]; then wait 2> /dev/null || true; fi
    rm -rf "$scratch"
}
trap stop_display EXIT

if [ -z "${DISPLAY:-}" ] && command -v Xvfb > /dev/null && command -v openbox > /dev/null; then
    # the server picks a free display number and writes it to the given descriptor
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$scratch/display" 2> "$scratch/xvfb.log" &
    xvfb_pid=$!

    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done

    if [ ! -s "$scratch/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$scratch/xvfb.log" >&2
        exit 1
    fi

    export DISPLAY=":$(tr -d '[:space:]' < "$scratch/display")"
    openbox > "$scratch/openbox.log" 2>&1 &
    wm_pid=$!
    sleep 1   # openbox needs a moment to take over the display

    if ! kill -0 "$wm_pid" 2> /dev/null; then
        echo "openbox did not start:" >&2
        cat "$scratch/openbox.log" >&2
        exit 1
    fi
fi

ctest --test-dir build --output-on-failure --parallel "$(nproc)"
