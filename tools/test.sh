#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/build.sh

# Tests that put the hosted editor in a real window need a display with a window manager: the
# framework's X code relies on atoms that a bare X server lacks, and dies without them. With
# no display, the suite runs in a private virtual one with openbox, which end with the run.
# The overlays' own-window tests run by themselves in a display of their own (CTest's
# OverlaysOnARealDisplay): beside the rest of the suite another test's window could take the
# foreground, which closes a pop-up as a click elsewhere would.
run=(env ORVANE_REAL_DISPLAY=)
if [ -z "${DISPLAY:-}" ]; then
    run=(bash tools/with-display.sh "${run[@]}")
fi

"${run[@]}" ctest --test-dir build --output-on-failure --parallel "$(nproc)"
