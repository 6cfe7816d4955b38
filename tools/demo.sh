#!/usr/bin/env bash
# Builds the plug-in and the render tool, installs the VST3 bundle into ~/.vst3 and renders the
# demo phrase through the installed plug-in with the demo preset, which sweeps the delay and
# the notches, moves in stereo and turns the shifter. The WAV goes to the folder the command
# was run from (orvane-demo.wav), or to the path given as the first argument.
set -euo pipefail

out="${1:-orvane-demo.wav}"
case "$out" in
    /*) ;;
    *) out="$PWD/$out" ;;
esac

cd "$(dirname "$0")/.."

# only what the demo plays; tools/test.sh builds the tests and benchmarks
bash tools/build.sh Orvane_VST3 orvane-render

bundle="build/Orvane_artefacts/Release/VST3/Orvane.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Orvane.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "installed $HOME/.vst3/Orvane.vst3"

build/Orvane_artefacts/Release/orvane-render --plugin "$HOME/.vst3/Orvane.vst3" --signal demo \
    --preset resources/presets/Demo.orvane --out "$out"

# The editor picture goes here, once the editor snapshot tool exists: write it beside the WAV
# (the same name with .png) and print its path as well.

echo "demo audio: $out"
