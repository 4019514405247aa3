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

if [ ! -e "$WINEPREFIX/.booted" ]; then
    mkdir -p "$WINEPREFIX"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -e "$WINEPREFIX/.booted" ]; then
        "$wine" wineboot -i >/dev/null 2>&1
        touch "$WINEPREFIX/.booted"
    fi
    flock -u 9
    exec 9>&-
fi
# Keep one wine server up between the tests instead of one per program; it leaves 30 s after the last.
"$(dirname "$wine")/wineserver" -p30 >/dev/null 2>&1 || true
exec "$wine" "$@"
