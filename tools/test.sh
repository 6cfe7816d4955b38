#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/build.sh

# Tests that open real windows need a display; run the suite inside a virtual one when there
# is none.
runner=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
    runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

"${runner[@]}" ctest --test-dir build --output-on-failure --parallel "$(nproc)"
