#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/build.sh

# Tests that put the hosted editor in a real window need a display with a window manager: the
# framework's X code relies on atoms that a bare X server lacks, and dies without them. With
# no display, the suite runs in a private virtual one with openbox, which end with the run.
run=()
if [ -z "${DISPLAY:-}" ]; then
    run=(bash tools/with-display.sh)
fi

"${run[@]}" ctest --test-dir build --output-on-failure --parallel "$(nproc)"
