#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the render tool need.
# As root it installs them directly; otherwise through sudo when that is available, else it
# prints the command to run.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    juce-modules-source
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev
    libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libgl-dev
    libflac-dev libvorbis-dev libogg-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth openbox x11-utils xdotool
    g++-mingw-w64-x86-64-posix mingw-w64 binutils-mingw-w64-x86-64 libz-mingw-w64-dev
    wine wine64 dpkg-dev xz-utils zip
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

install_missing() {
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo > /dev/null; then
            echo "Missing packages: ${missing[*]}" >&2
            echo "Install them as root with: apt-get install ${missing[*]}" >&2
            exit 1
        fi
        as_root=(sudo)
    fi

    echo "Installing: ${missing[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    # --no-install-recommends keeps heavy optional packages off a build machine
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

if [ ${#missing[@]} -gt 0 ]; then
    install_missing
fi

# libpng and libjpeg for the Windows build, from Debian's sources (kept between runs)
bash "$(dirname "$0")/mingw-libs.sh"

