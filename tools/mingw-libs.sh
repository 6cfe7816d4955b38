#!/usr/bin/env bash
# Builds static libpng and libjpeg for the Windows cross build from Debian's own source
# packages: Debian ships zlib for MinGW but neither of these, and the framework's Debian
# package strips its bundled copies. The result is kept outside any build folder, so a second
# run (or a fresh build folder) reuses it:
#   tools/mingw-libs.sh [PREFIX]     (default: $HOME/.cache/orvane-mingw)
# The install lands in PREFIX/root (include/ and lib/), which the toolchain file searches.
set -euo pipefail

root_dir="$(cd "$(dirname "$0")/.." && pwd)"
cache="${1:-${ORVANE_MINGW_CACHE:-$HOME/.cache/orvane-mingw}}"
prefix="$cache/root"
toolchain="$root_dir/cmake/mingw-w64-x86_64.cmake"
packages=(libpng1.6 libjpeg-turbo)

# The stamp names the source versions it was built from, so a new Debian release rebuilds.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"

# A private apt configuration with the source lines of the system's own archives, so that the
# system's apt sources stay as they are.
{
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] && sed 's/^Types:.*$/Types: deb-src/' "$f" && echo
    done
} > "$apt_dir/sources.list.d/archives.sources"
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list > "$apt_dir/sources.list"
else
    : > "$apt_dir/sources.list"
fi
apt_private=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
             -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o Debug::NoLocking=1
             -o APT::Sandbox::User="$(id -un)")

uris_of() { apt-get "${apt_private[@]}" source --print-uris -qq "$1" 2> /dev/null | grep "^'" || true; }

versions=""
if [ -f "$cache/stamp" ]; then
    # already built: only check that the archive has not moved on, without a network round
    # trip when the lists are fresh from an earlier run
    for p in "${packages[@]}"; do versions+="$(uris_of "$p" | sed -n 's/^.* \([^ ]*\.dsc\) .*$/\1/p') "; done
    if [ "$versions" = "$(cat "$cache/stamp")" ] || [ -z "${versions// /}" ]; then
        exit 0
    fi
fi

apt-get "${apt_private[@]}" update -qq
versions=""
for p in "${packages[@]}"; do versions+="$(uris_of "$p" | sed -n 's/^.* \([^ ]*\.dsc\) .*$/\1/p') "; done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Unpacks a source package into $work/<package>: Debian's own source with its patches when the
# archive serves the .dsc, otherwise the original tarball it serves, unpatched.
fetch_source() {
    local package="$1"
    local dir="$work/$package"
    mkdir -p "$dir/dl"
    if (cd "$dir/dl" && apt-get "${apt_private[@]}" source -qq "$package" > /dev/null 2>&1); then
        local unpacked
        unpacked=$(find "$dir/dl" -mindepth 1 -maxdepth 1 -type d | head -n 1)
        [ -n "$unpacked" ] && mv "$unpacked" "$dir/src" && return 0
    fi
    echo "mingw-libs: the .dsc of $package is not served; using its original tarball" >&2
    local uri name
    read -r uri name _ < <(uris_of "$package" | grep "\.orig\.tar\.")
    uri="${uri//\'/}"
    /usr/lib/apt/apt-helper -o APT::Sandbox::User="$(id -un)" download-file "$uri" "$dir/dl/$name"
    mkdir -p "$dir/src"
    tar -xf "$dir/dl/$name" -C "$dir/src" --strip-components=1
}

cross_build() {
    local src="$1"; shift
    cmake -S "$src" -B "$src/build-mingw" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" -Wno-dev "$@" > "$src/configure.log" 2>&1 \
        || { cat "$src/configure.log" >&2; return 1; }
    cmake --build "$src/build-mingw" --parallel "$(nproc)" > "$src/build.log" 2>&1 || { tail -n 50 "$src/build.log" >&2; return 1; }
    cmake --install "$src/build-mingw" > /dev/null
}

rm -rf "$prefix"
for p in "${packages[@]}"; do fetch_source "$p"; done

cross_build "$work/libpng1.6/src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON
cross_build "$work/libjpeg-turbo/src" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF

# The framework's JPEG reader wants the library's internal header too.
cp "$work/libjpeg-turbo/src/jpegint.h" "$prefix/include/"
# Windows' rpcndr.h defines `boolean` and the stock header then skips its own typedef, while the
# framework's reader needs it; make the typedef unconditional.
sed -i 's/^#ifndef __RPCNDR_H__.*$/#if 1/' "$prefix/include/jconfig.h"
grep -q "typedef unsigned char boolean" "$prefix/include/jconfig.h"
# linked by the plain name
[ -e "$prefix/lib/libpng.a" ] || cp "$prefix/lib/libpng16.a" "$prefix/lib/libpng.a"

echo "$versions" > "$cache/stamp"
echo "mingw-libs: libpng and libjpeg for MinGW in $prefix"
