#!/usr/bin/env bash
# Installs what is missing, builds the debug and the sanitizer presets and runs every test of both, then
# cross-builds the core and its tests for Windows and runs them under Wine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh

status=0
for preset in debug asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset" --output-on-failure || status=1
done

# The Windows tests share one Wine prefix in a fresh temporary folder: booted once, removed at the end.
windows_start=$(date +%s)
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/pimalorvesta-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all
end_wine() {
    WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
}
trap end_wine EXIT
cmake --preset windows-debug
cmake --build --preset windows-debug
ctest --preset windows-debug --output-on-failure || status=1
echo "The Windows build and its tests under Wine took $(($(date +%s) - windows_start)) s."
exit $status
