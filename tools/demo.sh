#!/usr/bin/env bash
# Builds the plug-in, the render tool and the snapshot tool, installs the VST3 bundle into ~/.vst3 and renders the
# demo phrase through the installed plug-in with the demo preset, which sweeps the delay and
# the notches, moves in stereo and turns the shifter. The WAV goes to the folder the command
# was run from (orvane-demo.wav), or to the path given as the first argument; a picture of the
# editor after the same phrase goes beside it, with the same name ending in .png.
set -euo pipefail

out="${1:-orvane-demo.wav}"
case "$out" in
    /*) ;;
    *) out="$PWD/$out" ;;
esac

cd "$(dirname "$0")/.."

# only what the demo plays; tools/test.sh builds the tests and benchmarks
bash tools/build.sh Orvane_VST3 orvane-render orvane-snapshot

bundle="build/Orvane_artefacts/Release/VST3/Orvane.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Orvane.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "installed $HOME/.vst3/Orvane.vst3"

build/Orvane_artefacts/Release/orvane-render --plugin "$HOME/.vst3/Orvane.vst3" --signal demo \
    --preset resources/presets/Demo.orvane --out "$out"

picture="${out%.wav}.png"
# about the phrase's length of ticks, so the spectrogram holds the phrase when it is pictured
build/Orvane_artefacts/Release/orvane-snapshot --signal demo --preset resources/presets/Demo.orvane \
    --ticks 360 --out "$picture"

echo "demo audio: $out"
echo "demo picture: $picture"
