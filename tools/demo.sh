#!/usr/bin/env bash
# Sets up, builds, installs the VST3 bundle into ~/.vst3 and renders the built-in demo
# through the installed plug-in into a WAV file.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/build.sh

bundle="build/Orvane_artefacts/Release/VST3/Orvane.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Orvane.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "installed $HOME/.vst3/Orvane.vst3"

out="${1:-$PWD/orvane-demo.wav}"
build/Orvane_artefacts/Release/orvane-render --plugin "$HOME/.vst3/Orvane.vst3" --signal demo --out "$out"
