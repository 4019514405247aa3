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

# A flight through the real FlightGear, heard by the simulator link (a private X server; about two
# minutes, most of it FlightGear starting).
tests/sim/flightgear_e2e.sh build/debug/tests/sim/flightgear_e2e_tests || status=1
tests/sim/flightgear_e2e.sh build/debug/tests/sim/flightgear_e2e_tests jsbsim || status=1

# The Debian package: built, installed with apt, started from its menu entry, removed.
tests/packaging/test_debian_package.sh || status=1

# --- Fuzzing: every libFuzzer target for about 30 seconds, so CI keeps them building and running.
# A longer run: scripts/fuzz.sh SECONDS (see docs/reliability.md).
scripts/fuzz.sh 30 || status=1

# --- Windows: the core's suite and the Win32 window tests cross-built with mingw-w64 and run under
# Wine; then the release program, the .exe that pilots get, filed a report end to end. The core's
# tests share one Wine prefix in a fresh temporary folder, booted once and removed at the end.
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
scripts/build-windows.sh || status=1
tests/e2e/windows_file_a_report.sh build/windows-release/pimalorvesta.exe \
    build/windows-debug/tests/win32/print_clipboard.exe || status=1
tests/packaging/test_windows_installer.sh || status=1
echo "The Windows builds and their tests under Wine took $(($(date +%s) - windows_start)) s."

exit $status
