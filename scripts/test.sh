#!/usr/bin/env bash
# Installs what is missing, builds the debug and the sanitizer presets and runs every test of both, then
# cross-builds the core and its tests for Windows and runs them under Wine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Each stage's wall time, printed as a table when the run ends, whether it ends normally or a stage
# stops it. stage NAME ends the stage under way and starts the next one.
stage_names=()
stage_seconds=()
stage_name=""
stage_start=0
run_start=$(date +%s)
stage() {
    local now
    now=$(date +%s)
    if [ -n "$stage_name" ]; then
        stage_names+=("$stage_name")
        stage_seconds+=("$((now - stage_start))")
    fi
    stage_name=$1
    stage_start=$now
}
print_stage_times() {
    local code=${1:-$?} stopped="" i
    if [ -n "$stage_name" ]; then
        stopped=$stage_name
        stage ""
    fi
    echo
    printf '%-24s %8s\n' "Stage" "Seconds"
    for i in "${!stage_names[@]}"; do
        if [ "${stage_names[$i]}" = "$stopped" ]; then
            printf '%-24s %8s  the run stopped here (exit %s)\n' "${stage_names[$i]}" "${stage_seconds[$i]}" "$code"
        else
            printf '%-24s %8s\n' "${stage_names[$i]}" "${stage_seconds[$i]}"
        fi
    done
    printf '%-24s %8s\n' "total" "$(($(date +%s) - run_start))"
}
trap print_stage_times EXIT

stage "dependencies"
scripts/install-deps.sh

status=0
# The Linux suites run side by side, as many at once as there are cores: most tests wait on files, an X
# server or a socket rather than compute (the debug suite took 98 s alone and 43 s four at a time).
jobs=$(nproc)
for preset in debug asan; do
    stage "$preset build"
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    stage "$preset tests"
    ctest --preset "$preset" --output-on-failure -j "$jobs" || status=1
done

# ThreadSanitizer over the subsystems that run threads (the logbook's reading, the simulator link, the
# HTTPS requests) and the presenters that poll them: only their four test programs are built, to keep
# the run short.
stage "tsan build"
cmake --preset tsan
cmake --build --preset tsan
stage "tsan tests"
ctest --preset tsan --output-on-failure || status=1

# Flights through the real FlightGear, heard by the simulator link (a private X server each): a
# scripted one, one by the JSBSim flight model in the wind, and a take-off, approach and landing flown
# by properties (about two minutes each, printed at the end of each).
stage "FlightGear e2e"
tests/sim/flightgear_e2e.sh build/debug/tests/sim/flightgear_e2e_tests || status=1
tests/sim/flightgear_e2e.sh build/debug/tests/sim/flightgear_e2e_tests jsbsim || status=1
tests/sim/flightgear_e2e.sh build/debug/tests/sim/flightgear_e2e_tests landing || status=1

# The Debian package: built, installed with apt, started from its menu entry, removed.
stage "Debian package"
tests/packaging/test_debian_package.sh || status=1

# --- Fuzzing: every libFuzzer target for about 30 seconds, so CI keeps them building and running.
# A longer run: scripts/fuzz.sh SECONDS (see docs/reliability.md).
stage "fuzzers"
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
trap 'code=$?; end_wine; print_stage_times "$code"' EXIT
stage "Windows build"
cmake --preset windows-debug
cmake --build --preset windows-debug
stage "Windows tests"
ctest --preset windows-debug --output-on-failure || status=1
stage "Windows release build"
scripts/build-windows.sh || status=1
stage "Windows e2e"
tests/e2e/file_a_report.sh windows build/windows-release/pimalorvesta.exe \
    build/windows-debug/tests/win32/print_clipboard.exe || status=1
stage "Windows e2e logbook"
tests/e2e/logbook.sh windows build/windows-release/pimalorvesta.exe \
    build/windows-debug/tests/win32/print_clipboard.exe || status=1
stage "Windows installer"
tests/packaging/test_windows_installer.sh || status=1
stage ""
echo "The Windows builds and their tests under Wine took $(($(date +%s) - windows_start)) s."

exit $status
