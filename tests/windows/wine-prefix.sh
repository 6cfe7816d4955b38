#!/usr/bin/env bash
# Makes or removes the Wine prefix the Windows build's tests share: made once per test run, in
# a temporary folder, with no window and no prompt (no Mono or Gecko installer: the Windows
# tools need neither).
#   tests/windows/wine-prefix.sh create|remove PREFIX
set -euo pipefail

action="$1"
export WINEPREFIX="$2"
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

case "$action" in
    create)
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        # without the 32-bit loader wineboot reports a missing syswow64 helper: only shown on failure
        if ! out=$(wineboot -i 2>&1); then
            echo "$out" >&2
            exit 1
        fi
        # wineboot returns before the prefix's server has written everything
        wineserver -w
        ;;
    remove)
        wineserver -k 2> /dev/null || true
        rm -rf "$WINEPREFIX"
        ;;
    *)
        echo "wine-prefix: create or remove, not '$action'" >&2
        exit 2
        ;;
esac
