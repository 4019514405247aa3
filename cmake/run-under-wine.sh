#!/usr/bin/env bash
# run-under-wine.sh WINE DEFAULT_PREFIX PROGRAM [ARGS...]
# Runs a Windows program under Wine for the tests. The first caller boots the prefix (about 10 s) while
# any others wait for it, so one boot serves a whole test run.
set -euo pipefail
wine=$1
export WINEPREFIX=${WINEPREFIX:-$2}
shift 2
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialog while the prefix boots.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# One wine server, and the Windows services it starts, outlive each test program for a while, so they
# must not hold on to the program's output: ctest would wait for them as long as they live. Started
# here, away from that output, the server is shared by every test; it leaves 30 s after the last one.
start_server() {
    "$(dirname "$wine")/wineserver" -p30 </dev/null >/dev/null 2>&1 || true
}

mkdir -p "$WINEPREFIX"
if [ ! -e "$WINEPREFIX/.booted" ]; then
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -e "$WINEPREFIX/.booted" ]; then
        start_server
        "$wine" wineboot -i </dev/null >/dev/null 2>&1
        touch "$WINEPREFIX/.booted"
    fi
    flock -u 9
    exec 9>&-
fi
start_server
exec "$wine" "$@"
