#!/usr/bin/env bash
# Builds the plug-in for Linux and for Windows and writes the two downloads into dist/:
#   dist/Orvane-<version>-win64.zip and dist/Orvane-<version>-linux-x86_64.tar.gz
# Each holds the VST3 bundle, the stand-alone app, the install notes (the README's
# "Installing" section) and the licences: GPL-3.0 for the code, the OFL for the fonts.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/build.sh Orvane_VST3 Orvane_Standalone orvane_windows

cache_value() { sed -n "s/^$1:[A-Z]*=//p" build/CMakeCache.txt; }
version=$(cache_value CMAKE_PROJECT_VERSION)
windows_tree=$(cache_value ORVANE_WINDOWS_BINARY_DIR)
[ -n "$version" ] || { echo "package: no project version in build/CMakeCache.txt" >&2; exit 1; }
[ -n "$windows_tree" ] || { echo "package: the Windows build is turned off (ORVANE_WINDOWS)" >&2; exit 1; }

linux_artefacts=build/Orvane_artefacts/Release
windows_artefacts="$windows_tree/Orvane_artefacts/Release"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# the shared part of both packages
common_files() {
    local into="$1"
    awk '/^## /{ on = ($0 == "## Installing") } on' README.md > "$into/INSTALL.txt"
    [ -s "$into/INSTALL.txt" ] || { echo "package: README.md has no Installing section" >&2; exit 1; }
    cp LICENSE "$into/LICENSE-GPL-3.0.txt"
    for licence in resources/fonts/OFL-*.txt; do
        cp "$licence" "$into/fonts-$(basename "$licence")"
    done
}

mkdir -p dist

# Windows: the debug sections come from the static runtime; users get the binaries stripped.
win_name="Orvane-$version-win64"
win="$stage/$win_name"
mkdir -p "$win"
cp -R "$windows_artefacts/VST3/Orvane.vst3" "$win/"
cp "$windows_artefacts/Standalone/Orvane.exe" "$win/"
x86_64-w64-mingw32-strip --strip-unneeded "$win/Orvane.vst3/Contents/x86_64-win/Orvane.vst3" "$win/Orvane.exe"
common_files "$win"
rm -f "dist/$win_name.zip"
(cd "$stage" && zip -q -r -X "$OLDPWD/dist/$win_name.zip" "$win_name")

linux_name="Orvane-$version-linux-x86_64"
lin="$stage/$linux_name"
mkdir -p "$lin"
cp -R "$linux_artefacts/VST3/Orvane.vst3" "$lin/"
cp "$linux_artefacts/Standalone/Orvane" "$lin/"
strip --strip-unneeded "$lin/Orvane.vst3/Contents/x86_64-linux/Orvane.so" "$lin/Orvane"
common_files "$lin"
tar -C "$stage" --owner=0 --group=0 --sort=name -czf "dist/$linux_name.tar.gz" "$linux_name"

for f in "dist/$win_name.zip" "dist/$linux_name.tar.gz"; do
    echo "$f: $(du -h "$f" | cut -f1)"
done
