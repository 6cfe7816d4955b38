#!/usr/bin/env bash
# Configures and builds the Release tree in ./build (ccache makes rebuilds cheap): everything,
# or only the targets named on the command line.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

targets=()
if [ $# -gt 0 ]; then
    targets=(--target "$@")
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)" ${targets[@]+"${targets[@]}"}
